#include "common/dbcore/preferences.h"
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/journal/kannefunc.h"
#include "common/masterdata/ladumaindata.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>

namespace
{

// Group-1 account 2110 with "Ostja OÜ" (5, linked to partner 7) and
// "Kaks AS" (6); the customer reference V100 of sub-account 5; the learnt
// names "KAKS AS" (6, confirmed once) and "VANA FIRMA", whose sub-account
// is gone; references 41 and 42 of sub-account 6 without a customer
// reference, and its invoices HU-3025 and HU-3026 named as the programs
// name them; a purchase of sub-account 5 with the supplier's reference
// 31250159.
QStringList BankFnSeed()
{
    return {
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 5, 'Ostja OÜ')",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 6, 'Kaks AS')",
        "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (7, 'Ostja OÜ')",
        "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (7, 1, 5)",
        "INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID, KLIENDI_VIIDE) VALUES (40, 'V100', 5, 1, "
        "'V100')",
        "INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID) VALUES (41, 'Arve 41', 6, 1)",
        "INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID) VALUES (42, 'Arve 42', 6, 1)",
        "INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID) VALUES (43, '6-HU-3025', 6, 1)",
        "INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID) VALUES (44, '6-HU-3026', 6, 1)",
        "INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID, OSTU_VIIDE) VALUES (45, '5-OST-1', 5, 1, "
        "'31250159')",
        "INSERT INTO PVV_PART_VAST (PVV_PART_V_ID, PVV_PARTNER, ALLKONTO_NR, AKG_ID, KASUTATUD) "
        "VALUES (101, 'KAKS AS', 6, 1, 1)",
        "INSERT INTO PVV_PART_VAST (PVV_PART_V_ID, PVV_PARTNER, ALLKONTO_NR, AKG_ID, KASUTATUD) "
        "VALUES (102, 'VANA FIRMA', 99, 1, 9)",
    };
}

class KanneFuncBank : public companytest::CompanySuite<KanneFuncBank>
{
public:
    static void makeCompanies()
    {
        addCompany(
            { .code = QStringLiteral("KFB"), .file = QStringLiteral("kfb.fdb"), .seed = BankFnSeed() });
    }

protected:
    void opened() override
    {
        finder = std::make_unique<TdmOtsija>(*dm);
        ladu = std::make_unique<TdmLaduMainData>(*dm);
        k = std::make_unique<TdmKanne>(*dm, ladu.get());
        // The partner's sub-account list: the test's pick.
        finders::NamedChoosers().ChoosePartnerAllkontole
            = [this](const QString &text, const QString &account, db::Transaction *, int &number,
                  QString &name) {
                  partnerAsked << text + QLatin1Char('/') + account;
                  number = partnerPick;
                  name = partnerPick > 0 ? QStringLiteral("Valitud") : QString();
                  return partnerPick > 0;
              };
    }
    void closing() override
    {
        finders::ClearChoosers();
        TdmKanne::InstallViiteValija(nullptr);
        if (k && k->trKanne.InTransaction()) k->trKanne.Rollback();
        k.reset();
        ladu.reset();
        finder.reset();
    }

    VarData call(const QString &expression) { return k->EvalFunction(expression, vtUndefined); }
    // One value read in the entry transaction, where the functions wrote.
    QVariant value(const QString &sql)
    {
        db::Query q(&dm->dbFirma, &k->trKanne);
        if (!k->trKanne.InTransaction()) k->trKanne.StartTransaction();
        q.setSQL(sql);
        q.Open();
        const QVariant v = q.IsEmpty() ? QVariant() : q.Fields(0)->Value();
        q.Close();
        return v;
    }
    int learnt(const char *name)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM PVV_PART_VAST WHERE PVV_PARTNER = '%1'")
                         .arg(QLatin1String(name)))
            .toInt();
    }

    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmLaduMainData> ladu;
    std::unique_ptr<TdmKanne> k;
    QStringList partnerAsked;
    int partnerPick = 0;
    ui::ScriptedScope boxes;
};

TEST_F(KanneFuncBank, DirectReferenceAndEmptyName)
{
    EXPECT_EQ(call(QStringLiteral("$ALLK_PVV('Keegi';' V100 ')")).AsInt(), 5);
    const VarData arve = call(QStringLiteral("$ARVE_PVV('Keegi';'V100')"));
    EXPECT_EQ(arve.Type(), vtInt);
    EXPECT_EQ(arve.AsInt(), 40);
    EXPECT_TRUE(call(QStringLiteral("$ALLK_PVV('  ';'V100')")).IsNull());
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(learnt("Keegi"), 0);
    EXPECT_TRUE(partnerAsked.isEmpty());
}

// A payment to a supplier carries the supplier's reference, which the
// purchase keeps as its own: it names the record as directly as a
// customer's reference does.
TEST_F(KanneFuncBank, SuppliersReferenceNamesItsPurchase)
{
    EXPECT_EQ(call(QStringLiteral("$ALLK_PVV('Keegi';'31250159')")).AsInt(), 5);
    EXPECT_EQ(call(QStringLiteral("$ARVE_PVV('Keegi';'31250159')")).AsInt(), 45);
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(learnt("Keegi"), 0);
}

// The row's sub-account and its reference ask for the same name: within
// one entry the user answers once, and the use is counted once.
TEST_F(KanneFuncBank, NameIsAskedOncePerEntry)
{
    std::vector<TdmKanne::TViiteValik> calls;
    TdmKanne::InstallViiteValija([&](TdmKanne::TViiteValik &v) {
        calls.push_back(v);
        v.ArveId = QStringLiteral("42");
    });
    k->SetCurrentHeadId(9001);
    boxes->answer(ui::mrYes);
    EXPECT_EQ(call(QStringLiteral("$ALLK_PVV('Kaks AS';'R-90';'2110')")).AsInt(), 6);
    EXPECT_EQ(call(QStringLiteral("$ARVE_PVV('Kaks AS';'R-90';'2110')")).AsText(), QStringLiteral("42"));
    EXPECT_EQ(
        boxes->texts(), QStringList { QStringLiteral("Nimele 'Kaks AS' vastab allkonto 6: 'Kaks AS'?") });
    EXPECT_EQ(
        value(QStringLiteral("SELECT KASUTATUD FROM PVV_PART_VAST WHERE PVV_PART_V_ID = 101")).toInt(), 2);
    // The list opens on the sub-account's references and offers the
    // reference's own name for a new one.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Otsing, QStringLiteral("6-"));
    EXPECT_EQ(calls[0].Nimi, QStringLiteral("6-R-90"));

    // The next entry asks again (the reference now names its record).
    k->SetCurrentHeadId(9002);
    boxes->clearShown();
    EXPECT_EQ(call(QStringLiteral("$ARVE_PVV('Kaks AS';'R-90';'2110')")).AsInt(), 42);
    EXPECT_TRUE(boxes->shown().empty());
    boxes->answer(ui::mrYes);
    EXPECT_EQ(call(QStringLiteral("$ALLK_PVV('Kaks AS';'';'2110')")).AsInt(), 6);
    EXPECT_EQ(boxes->texts().size(), 1);
    k->SetCurrentHeadId(0);
}

// Without a reference that names a record, the invoice whose number the
// payment's explanation names is taken; a text that names two, or none,
// leaves the choice to the user.
TEST_F(KanneFuncBank, InvoiceNumberInTheExplanation)
{
    int listed = 0;
    TdmKanne::InstallViiteValija([&](TdmKanne::TViiteValik &v) {
        ++listed;
        v.ArveId.clear();
    });
    db::Query raise(&dm->dbFirma, &k->trKanne);
    k->trKanne.StartTransaction();
    raise.setSQL(QStringLiteral("UPDATE PVV_PART_VAST SET KASUTATUD = 10 WHERE PVV_PART_V_ID = 101"));
    raise.ExecSQL();

    const struct {
        const char *explanation;
        int expected; // 0: the lists are shown
    } cases[] = {
        { "Arve HU-3025", 43 },
        { "arve nr hu-3026.", 44 },
        { "Arved HU-3025, HU-3026", 0 },
        { "Arve HU-3027", 0 },
        { "", 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.explanation);
        listed = 0;
        const VarData got = call(
            QStringLiteral("$ARVE_PVV('Kaks AS';'';'2110';1;'%1')").arg(QString::fromUtf8(c.explanation)));
        if (c.expected > 0) {
            EXPECT_EQ(got.AsInt(), c.expected);
            EXPECT_EQ(listed, 0);
        } else {
            EXPECT_TRUE(got.IsNull());
            EXPECT_EQ(listed, 1);
        }
    }
    // With a reference number the found invoice keeps it for the next
    // payment.
    EXPECT_EQ(call(QStringLiteral("$ARVE_PVV('Kaks AS';'R-91';'2110';1;'Arve HU-3025')")).AsInt(), 43);
    EXPECT_EQ(value(QStringLiteral("SELECT KLIENDI_VIIDE FROM ARVE WHERE ARVE_ID = 43")).toString(),
        QStringLiteral("R-91"));
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(KanneFuncBank, LearntNameIsAskedUntilConfirmedOftenEnough)
{
    // Three confirmations (the default) take a row from 1 to 4 uses; from
    // then on it is used silently.
    for (int use = 1; use <= 3; ++use) {
        SCOPED_TRACE(use);
        boxes->answer(ui::mrYes);
        EXPECT_EQ(call(QStringLiteral("$ALLK_PVV('Kaks AS')")).AsInt(), 6);
        EXPECT_EQ(
            value(QStringLiteral("SELECT KASUTATUD FROM PVV_PART_VAST WHERE PVV_PART_V_ID = 101")).toInt(),
            use + 1);
    }
    EXPECT_EQ(
        boxes->texts(), QStringList(3, QStringLiteral("Nimele 'Kaks AS' vastab allkonto 6: 'Kaks AS'?")));
    EXPECT_EQ(boxes->titles().front(), QStringLiteral("Kinnita"));
    boxes->clearShown();
    EXPECT_EQ(call(QStringLiteral("$ALLK_PVV('Kaks AS')")).AsInt(), 6);
    EXPECT_TRUE(boxes->shown().empty());

    // A preference of 5 asks again.
    ProgramPreferences() = TPreferences {};
    ProgramPreferences()->PvvConfirmations = 5;
    auto restore = rtl::onScopeExit([] { ProgramPreferences().reset(); });
    boxes->answer(ui::mrYes);
    EXPECT_EQ(call(QStringLiteral("$ALLK_PVV('Kaks AS')")).AsInt(), 6);
    EXPECT_EQ(boxes->texts().size(), 1);
}

TEST_F(KanneFuncBank, DeclinedOrStaleCorrespondences)
{
    // No, then No: the row stays and the partner lookup gives a new one.
    partnerPick = 5;
    boxes->answer(ui::mrNo).answer(ui::mrNo);
    EXPECT_EQ(call(QStringLiteral("$ALLK_PVV('Kaks AS';'';'2110')")).AsInt(), 5);
    EXPECT_EQ(boxes->texts().at(1), QStringLiteral("Kas kustutame vastavuse 'Kaks AS' ?"));
    EXPECT_EQ(partnerAsked, QStringList { QStringLiteral("Kaks AS/2110") });
    EXPECT_EQ(learnt("KAKS AS"), 1);
    EXPECT_EQ(learnt("Kaks AS"), 1);

    // No, Cancel asks the first question again; then No, Yes deletes the row.
    k->trKanne.Rollback();
    boxes->clearShown();
    partnerPick = 0;
    boxes->answer(ui::mrNo).answer(ui::mrCancel).answer(ui::mrNo).answer(ui::mrYes);
    EXPECT_TRUE(call(QStringLiteral("$ALLK_PVV('Kaks AS')")).IsNull());
    EXPECT_EQ(boxes->texts().size(), 4);
    EXPECT_EQ(learnt("KAKS AS"), 0);

    // A learnt sub-account that is gone: the row goes without a question.
    boxes->clearShown();
    partnerPick = 6;
    EXPECT_EQ(call(QStringLiteral("$ALLK_PVV('Vana Firma')")).AsInt(), 6);
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(learnt("VANA FIRMA"), 0);
    EXPECT_EQ(
        value(QStringLiteral("SELECT KASUTATUD FROM PVV_PART_VAST WHERE PVV_PARTNER = 'Vana Firma'")).toInt(),
        1);
}

TEST_F(KanneFuncBank, ReferenceChosenInTheLists)
{
    std::vector<TdmKanne::TViiteValik> calls;
    QString pick = QStringLiteral("41");
    TdmKanne::InstallViiteValija([&](TdmKanne::TViiteValik &v) {
        calls.push_back(v);
        v.ArveId = pick;
    });
    // Confirmed often enough: no question.
    db::Query raise(&dm->dbFirma, &k->trKanne);
    k->trKanne.StartTransaction();
    raise.setSQL(QStringLiteral("UPDATE PVV_PART_VAST SET KASUTATUD = 10 WHERE PVV_PART_V_ID = 101"));
    raise.ExecSQL();

    // With a reference number the chosen record takes it and the sub-account.
    const VarData chosen = call(QStringLiteral("$ARVE_PVV('Kaks AS';'R-77';'2110';'3';'arve 41 eest')"));
    EXPECT_EQ(chosen.Type(), vtText);
    EXPECT_EQ(chosen.AsText(), QStringLiteral("41"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Nimi, QStringLiteral("6-R-77"));
    EXPECT_EQ(calls[0].KontoNr, QStringLiteral("2110"));
    EXPECT_EQ(calls[0].AllkontoNr, 6);
    EXPECT_EQ(calls[0].Pool, 1);
    EXPECT_EQ(calls[0].SelgitusFilter, QStringLiteral("arve 41 eest"));
    EXPECT_EQ(value(QStringLiteral("SELECT KLIENDI_VIIDE FROM ARVE WHERE ARVE_ID = 41")).toString(),
        QStringLiteral("R-77"));

    // Without one no record changes; a cancelled list gives no reference.
    pick = QStringLiteral("42");
    EXPECT_EQ(call(QStringLiteral("$ARVE_PVV('Kaks AS')")).AsText(), QStringLiteral("42"));
    EXPECT_EQ(calls.back().Pool, 0);
    EXPECT_TRUE(value(QStringLiteral("SELECT KLIENDI_VIIDE FROM ARVE WHERE ARVE_ID = 42")).isNull());
    pick.clear();
    EXPECT_TRUE(call(QStringLiteral("$ARVE_PVV('Kaks AS';'R-78';'';'2')")).IsNull());
    EXPECT_EQ(calls.back().Pool, 2);
    EXPECT_TRUE(boxes->shown().empty());
}

} // namespace
