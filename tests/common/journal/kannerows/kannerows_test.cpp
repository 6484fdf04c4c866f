#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/kannerowsseed.h"

#include <QDate>
#include <QWidget>

#include <utility>

namespace
{

using Values = std::initializer_list<std::pair<const char *, QVariant>>;

// Company KRW (see kannerowsseed.h) with the entry rows' foreign keys, an
// entry module with the finder and master data it reads through, and the
// general chart EE in the common database.
class KanneRows : public companytest::CompanySuite<KanneRows>
{
public:
    static void makeCompanies()
    {
        for (const QString &sql : KanneRowsGeneralChart())
            commonSql(sql);
        addCompany({ .code = QStringLiteral("KRW"),
            .file = QStringLiteral("krw.fdb"),
            .schema = KanneRowsKeys(),
            .seed = KanneRowsSeed() });
    }

protected:
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        // The country and source lists take the typed code as it is, upper-cased.
        for (int kind : { 58, 59 })
            finders::InstallChooser(
                kind, [](finders::TChooserCall &call) { return call.text.trimmed().toUpper(); });
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
    }
    void TearDown() override
    {
        CompanySuite::TearDown();
        finders::ClearChoosers();
        TdmKanne::InstallViiteValija(nullptr);
        TdmKanne::KoguVolaSaldo = false;
        boxes.reset();
    }
    void opened() override
    {
        finder = std::make_unique<TdmOtsija>(*dm);
        ladu = std::make_unique<TdmLaduMainData>(*dm);
        ladu->CompanyOpened();
        k = std::make_unique<TdmKanne>(*dm, ladu.get());
        k->BindUpdateObjects(true);
        // The totals follow every posted row, as the entry window keeps them.
        auto prev = k->quKandeRead.AfterPost;
        k->quKandeRead.AfterPost = [this, prev](db::DataSet &ds) {
            if (prev) prev(ds);
            k->CalcKandeSummad();
        };
    }
    void closing() override
    {
        k.reset();
        ladu.reset();
        finder.reset();
    }

    void openEntry(int headId)
    {
        k->quKandeHead.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
        k->quKandeHead.Open();
        k->quKandeRead.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
        k->quKandeRead.Open();
        k->quKandeRead.FetchAll();
        k->CalcKandeSummad();
    }
    db::Field *row(const char *name) const { return k->quKandeRead.FieldByName(QLatin1String(name)); }
    db::Field *head(const char *name) const { return k->quKandeHead.FieldByName(QLatin1String(name)); }
    // A row in EUR appended and filled, left in insert state.
    void appendRow(Values values)
    {
        k->quKandeRead.Append();
        row("VAL_KOOD")->setAsString(QStringLiteral("EUR"));
        for (const auto &[name, value] : values)
            row(name)->setValue(value);
    }
    void addRow(Values values)
    {
        appendRow(values);
        k->PostKandeRida();
    }
    void showOwner()
    {
        owner = std::make_unique<QWidget>();
        owner->setWindowTitle(QStringLiteral("Kanne 1"));
        owner->show();
        k->SetOwner(owner.get());
    }
    // The first value of a select in the module's own transaction, which sees
    // what the module posted and did not commit.
    QVariant inKanne(const QString &sql) const
    {
        k->trKanne.ensureStarted();
        db::SqlStatement s(&k->trKanne);
        s.setSQL(sql);
        s.ExecQuery();
        const QVariant v = s.Eof() ? QVariant() : s.Value(0);
        s.Close();
        return v;
    }
    int pendingCount(const QString &sql) const { return inKanne(sql).toInt(); }
    int committedCount(const QString &sql) const { return value(sql).toInt(); }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmLaduMainData> ladu;
    std::unique_ptr<TdmKanne> k;
    std::unique_ptr<QWidget> owner;
};

// --- row checks

TEST_F(KanneRows, RowReportsNameTheBrokenRulesOfTheAccount)
{
    struct Case {
        const char *account;
        Values values;
        bool ok;
        const char *report;
        bool hard;
    };
    const Case cases[] = {
        { "5000", {}, false, "Konto 5000:\r\n* Kohustuslik täita: 'Projekt'", true },
        { "5100", { { "RIIGI_KOOD", QStringLiteral("EE") } }, false,
            "Konto 5100:\r\n* Kohustuslik täita: 'AK', 'Viide'\r\n* Ei ole lubatud täita: 'Riik'", true },
        { "5200", { { "PROJEKT_ID", 3 }, { "RIIGI_KOOD", QStringLiteral("EE") } }, true, "", false },
        { "1000", { { "RVK_ID", QStringLiteral("C") }, { "D_SUM_VAL", 5 } }, true, "", false },
        { "5300", { { "RVK_ID", QStringLiteral("C") }, { "K_SUM_VAL", 5 } }, true, "", false },
        { "5300", { { "RVK_ID", QStringLiteral("B") }, { "D_SUM_VAL", 5 } }, true, "", false },
        { "5300", { { "RVK_ID", QStringLiteral("C") }, { "D_SUM_VAL", 5 } }, false,
            "Konto 5300:\r\n* Deebetis on lubatud ainult rahavoo klassifikaatorid A;B", false },
        // No debit in the row currency: a credit row, whatever else it holds.
        { "5300", { { "RVK_ID", QStringLiteral("C") }, { "D_SUM", 5 } }, true, "", false },
        { "9999", {}, true, "", false },
    };
    openEntry(1);
    for (const Case &c : cases) {
        appendRow(c.values);
        row("KONTO_NR")->setAsString(QLatin1String(c.account));
        QString report = QStringLiteral("before\r\n");
        bool hard = !c.hard;
        EXPECT_EQ(k->CheckReaDimensions(&report, &hard), c.ok) << c.account;
        if (c.ok) {
            EXPECT_EQ(report, QStringLiteral("before\r\n")) << c.account;
        } else {
            EXPECT_EQ(report,
                QStringLiteral("before\r\n") + QString::fromUtf8(c.report) + QStringLiteral("\r\n\r\n"))
                << c.account;
            EXPECT_EQ(hard, c.hard) << c.account;
        }
        k->quKandeRead.Cancel();
    }

    // The state-accounting dimensions count only in a company that keeps
    // that chart.
    appendRow({});
    row("KONTO_NR")->setAsString(QStringLiteral("5600"));
    EXPECT_TRUE(k->CheckReaDimensions());
    dm->StateAccounting = true;
    k->KontoCache.Clear();
    QString report;
    EXPECT_FALSE(k->CheckReaDimensions(&report));
    EXPECT_EQ(report, QStringLiteral("Konto 5600:\r\n* Kohustuslik täita: 'TP'\r\n\r\n"));
    k->quKandeRead.Cancel();
}

TEST_F(KanneRows, EntryCheckLetsGoOnOnlyForSoftProblems)
{
    struct Case {
        const char *name;
        const char *account;
        Values values;
        QDate strictFrom;
        int answer; // 0: no box expected
        bool buttonsOkCancel;
        bool result;
    };
    const QDate before(2025, 1, 1), inForce(2024, 1, 1);
    const Case cases[] = {
        { "no problem", "5200", {}, inForce, 0, false, true },
        { "cash flow only, strict date in force, OK", "5300",
            { { "RVK_ID", QStringLiteral("C") }, { "D_SUM_VAL", 5 } }, inForce, ui::mrOk, true, true },
        { "cash flow only, Cancel", "5300", { { "RVK_ID", QStringLiteral("C") }, { "D_SUM_VAL", 5 } },
            inForce, ui::mrCancel, true, false },
        { "dimension before the strict date", "5000", {}, before, ui::mrOk, true, true },
        { "dimension on or after the strict date", "5000", {}, inForce, ui::mrOk, false, false },
        { "dimension, no strict date", "5000", {}, QDate(), ui::mrOk, true, true },
    };
    for (const Case &c : cases) {
        openEntry(1);
        dm->AccountRulesStrictFrom = c.strictFrom;
        addRow({ { "KONTO_NR", QStringLiteral("5200") }, { "D_SUM_VAL", 1 } });
        appendRow(c.values);
        row("KONTO_NR")->setAsString(QLatin1String(c.account));
        k->PostKandeRida();
        k->quKandeRead.First();
        (*boxes)->clearShown();
        if (c.answer) (*boxes)->answer(c.answer);
        EXPECT_EQ(k->CheckKandeRead(), c.result) << c.name;
        if (c.answer) {
            ASSERT_EQ((*boxes)->shown().size(), 1u) << c.name;
            const auto &box = (*boxes)->shown().front();
            EXPECT_EQ(box.title, QStringLiteral("Kanne")) << c.name;
            EXPECT_EQ(box.kind, ui::mtWarning) << c.name;
            EXPECT_EQ(box.buttons, c.buttonsOkCancel ? ui::mbOKCancel : ui::Buttons(ui::mbOK)) << c.name;
            if (c.buttonsOkCancel) {
                EXPECT_EQ(box.defaultButton, ui::mbCancel) << c.name;
            }
            EXPECT_TRUE(box.text.endsWith(c.buttonsOkCancel
                    ? QStringLiteral("Kas ikka soovite selliste andmetega jätkata?")
                    : QStringLiteral("Ei saa selliste andmetega jätkata!")))
                << c.name;
            // The rows stand on the problem row.
            EXPECT_EQ(row("KONTO_NR")->AsString().trimmed(), QLatin1String(c.account)) << c.name;
        } else {
            EXPECT_TRUE((*boxes)->shown().empty()) << c.name;
        }
        k.reset();
        opened();
    }
}

TEST_F(KanneRows, AccountOutOfUseStopsPostingAndComesFirst)
{
    showOwner();
    openEntry(1);
    dm->AccountRulesStrictFrom = QDate();
    addRow({ { "KONTO_NR", QStringLiteral("5300") }, { "RVK_ID", QStringLiteral("C") }, { "D_SUM_VAL", 5 } });
    addRow({ { "KONTO_NR", QStringLiteral("5400") }, { "D_SUM_VAL", 1 } });
    addRow({ { "KONTO_NR", QStringLiteral("5000") }, { "D_SUM_VAL", 1 } });
    (*boxes)->clearShown();
    (*boxes)->answer(ui::mrOk);
    EXPECT_FALSE(k->CheckKandeRead());
    ASSERT_EQ((*boxes)->shown().size(), 1u);
    const auto &box = (*boxes)->shown().front();
    EXPECT_EQ(box.title, QStringLiteral("Kanne 1"));
    EXPECT_EQ(box.buttons, ui::Buttons(ui::mbOK));
    EXPECT_TRUE(box.text.contains(QStringLiteral("Konto 5400 ei ole kasutusel!\r\n\r\n")));
    // The closed account's dimensions are not checked; the others' are.
    EXPECT_FALSE(box.text.contains(QStringLiteral("Konto 5400:")));
    EXPECT_TRUE(box.text.contains(QStringLiteral("Konto 5300:")));
    EXPECT_TRUE(box.text.contains(QStringLiteral("Konto 5000:")));
    EXPECT_EQ(row("KONTO_NR")->AsString().trimmed(), QStringLiteral("5400"));
}

TEST_F(KanneRows, CheckTextsOfPostingResults)
{
    EXPECT_EQ(k->GetCheckText(-12), QStringLiteral("Kandereal puudub summa"));
    EXPECT_EQ(k->GetCheckText(-13), QStringLiteral("Kandereal puudub konto"));
    EXPECT_EQ(k->GetCheckText(-14), QStringLiteral("Kandel puuduvad read"));
    EXPECT_EQ(k->GetCheckText(-17), QStringLiteral("Kandel ei ole rahavood tasakaalus"));
    EXPECT_EQ(k->GetCheckText(0), QString());
}

// --- new rows, labels and identifiers

TEST_F(KanneRows, NewRowTakesHeadValuesAndTheHeadItsPresentationCurrency)
{
    openEntry(2);
    EXPECT_TRUE(head("PVAL_KOOD")->IsNull());
    k->quKandeRead.Append();
    EXPECT_EQ(head("PVAL_KOOD")->AsString(), QStringLiteral("EUR"));
    EXPECT_EQ(k->quKandeHead.State(), db::DataSetState::Edit);
    EXPECT_EQ(row("PVAL_KOOD")->AsString(), QStringLiteral("EUR"));
    EXPECT_EQ(row("HEAD_ID")->AsInteger(), 2);
    EXPECT_EQ(row("STATE")->AsInteger(), 5);
    // Without a visible owner no default codes are filled.
    EXPECT_TRUE(row("TEGEVUSALA_KOOD")->IsNull());
    row("KONTO_NR")->setAsString(QStringLiteral("5200"));
    k->PostKandeRida();
    EXPECT_GT(row("REA_ID")->AsInteger(), 0);
    EXPECT_EQ(pendingCount(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = 2")), 1);

    showOwner();
    k->quKandeRead.Append();
    EXPECT_EQ(row("TEGEVUSALA_KOOD")->AsString(), QStringLiteral("T1"));
    EXPECT_EQ(row("EMTAK_KOOD")->AsString(), QStringLiteral("47"));
    k->quKandeRead.Cancel();
}

TEST_F(KanneRows, NewHeadTakesItsIdFromTheGenerator)
{
    openEntry(-1);
    k->quKandeHead.Append();
    head("KANDE_NR")->setAsInteger(90);
    head("VERSIOON")->setAsInteger(1);
    head("STATE")->setAsInteger(5);
    k->quKandeHead.Post();
    const int id = head("HEAD_ID")->AsInteger();
    EXPECT_GT(id, 4);
    EXPECT_EQ(pendingCount(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE KANDE_NR = 90")), 1);
}

TEST_F(KanneRows, SumLabelsFollowThePresentationCurrency)
{
    openEntry(1);
    EXPECT_EQ(row("D_SUM")->DisplayLabel, QStringLiteral("Deebet EUR"));
    EXPECT_EQ(row("K_SUM")->DisplayLabel, QStringLiteral("Kreedit EUR"));
    k->quKandeHead.Edit();
    head("PVAL_KOOD")->setAsString(QStringLiteral("EEK"));
    EXPECT_EQ(row("D_SUM")->DisplayLabel, QStringLiteral("Deebet EEK"));
    EXPECT_EQ(row("K_SUM")->DisplayLabel, QStringLiteral("Kreedit EEK"));
    // Typing into the head's presentation currency changes nothing.
    head("PVAL_KOOD")->setText(QStringLiteral("USD"));
    EXPECT_EQ(head("PVAL_KOOD")->AsString(), QStringLiteral("EEK"));
}

// --- account, sub-account and codes

TEST_F(KanneRows, ChangedAccountKeepsTheSubAccountOnlyWithinItsGroup)
{
    showOwner();
    openEntry(1);
    k->quKandeRead.Append();
    row("KONTO_NR")->setAsString(QStringLiteral("2110"));
    row("ALLKONTO_NR")->setAsInteger(5);
    // The sub-account's partner gives the row its country.
    EXPECT_EQ(row("RIIGI_KOOD")->AsString(), QStringLiteral("LV"));

    row("KONTO_NR")->setAsString(QStringLiteral("2120"));
    EXPECT_EQ(row("ALLKONTO_NR")->AsInteger(), 5);
    EXPECT_EQ(inKanne(QStringLiteral(
                          "SELECT ALLKONTO_NIMI FROM ALLKONTOD WHERE KONTO_NR = '2120' AND ALLKONTO_NR = 5"))
                  .toString(),
        QStringLiteral("Ostja OÜ"));

    row("KONTO_NR")->setAsString(QStringLiteral("2200"));
    EXPECT_TRUE(row("ALLKONTO_NR")->IsNull());
    EXPECT_TRUE(row("RIIGI_KOOD")->IsNull());

    // An account not in the chart typed into a fresh row leaves the
    // sub-account as it was.
    k->quKandeRead.Cancel();
    k->quKandeRead.Append();
    row("ALLKONTO_NR")->setAsInteger(5);
    row("KONTO_NR")->setAsString(QStringLiteral("9999"));
    EXPECT_EQ(row("ALLKONTO_NR")->AsInteger(), 5);
    k->quKandeRead.Cancel();

    // A row stood on again compares with its own account, not with the
    // account of the row edited last.
    addRow({ { "KONTO_NR", QStringLiteral("2110") }, { "ALLKONTO_NR", 5 }, { "D_SUM_VAL", 1 } });
    const int first = k->quKandeRead.RecNo();
    addRow({ { "KONTO_NR", QStringLiteral("2200") }, { "D_SUM_VAL", 1 } });
    k->quKandeRead.setRecNo(first);
    k->quKandeRead.Edit();
    row("KONTO_NR")->setAsString(QStringLiteral("2120"));
    EXPECT_EQ(row("ALLKONTO_NR")->AsInteger(), 5);
    k->quKandeRead.Cancel();
}

TEST_F(KanneRows, ChangedAccountAppliesItsVatAndActivityRules)
{
    showOwner();
    openEntry(1);
    k->quKandeRead.Append();
    row("TEGEVUSALA_KOOD")->Clear();
    row("KONTO_NR")->setAsString(QStringLiteral("5510")); // VAT allowed: stays empty
    EXPECT_TRUE(row("KM_KOOD")->IsNull());
    row("KONTO_NR")->setAsString(QStringLiteral("5500")); // mandatory: the default rate's code
    EXPECT_EQ(row("KM_KOOD")->AsString(), QStringLiteral("K20"));
    row("KONTO_NR")->setAsString(QStringLiteral("5520")); // forbidden: cleared
    EXPECT_TRUE(row("KM_KOOD")->IsNull());
    row("KONTO_NR")->setAsString(QStringLiteral("5200")); // activity allowed: the default fills it
    EXPECT_EQ(row("TEGEVUSALA_KOOD")->AsString(), QStringLiteral("T1"));
    k->quKandeRead.Cancel();
}

TEST_F(KanneRows, TypedDimensionCodesAreResolvedByTheFinder)
{
    openEntry(1);
    k->quKandeRead.Append();
    row("R_ALLIKAS_KOOD")->setText(QStringLiteral(" s1 "));
    EXPECT_EQ(row("R_ALLIKAS_KOOD")->AsString(), QStringLiteral("S1"));
    row("R_ALLIKAS_KOOD")->setText(QString());
    EXPECT_TRUE(row("R_ALLIKAS_KOOD")->IsNull());
    k->quKandeRead.Cancel();
}

TEST_F(KanneRows, DefaultCashFlowClassSettlesTheCashRows)
{
    openEntry(1);
    // The cash rows of the entry show a net credit of 100.
    addRow({ { "KONTO_NR", QStringLiteral("1000") }, { "K_SUM_VAL", 100 } });
    ASSERT_DOUBLE_EQ(k->Summad.RahaKontod, -100);

    appendRow({ { "KONTO_NR", QStringLiteral("5300") }, { "D_SUM_VAL", 100 } });
    k->SetDefaultRVKlass(false);
    EXPECT_EQ(row("RVK_ID")->AsString(), QStringLiteral("A"));
    k->quKandeRead.Cancel();

    // A credit row does not settle a net credit: it keeps its class, or
    // loses it when asked.
    appendRow(
        { { "KONTO_NR", QStringLiteral("5300") }, { "K_SUM_VAL", 40 }, { "RVK_ID", QStringLiteral("C") } });
    k->SetDefaultRVKlass(false);
    EXPECT_EQ(row("RVK_ID")->AsString(), QStringLiteral("C"));
    k->SetDefaultRVKlass(true);
    EXPECT_TRUE(row("RVK_ID")->IsNull());
    k->quKandeRead.Cancel();

    // With a net debit, a credit row takes the credit default.
    k->Summad.RahaKontod = 100;
    appendRow({ { "KONTO_NR", QStringLiteral("5300") }, { "K_SUM_VAL", 40 } });
    k->SetDefaultRVKlass(false);
    EXPECT_EQ(row("RVK_ID")->AsString(), QStringLiteral("B"));
    k->quKandeRead.Cancel();
}

// A stored row holds 0 on the side it does not use, as every row in the
// books does, and still tells its side: the allowed cash-flow classes of
// 5300 limit only its debit, and a stored credit row edited again takes the
// credit default. Typing the other side still empties the first.
TEST_F(KanneRows, StoredRowsHoldZeroOnTheirOtherSideAndKeepTheirSide)
{
    struct Case {
        const char *name;
        const char *typed;
        double amount;
        double debit, credit;
        bool classAllowed;
    };
    const Case cases[] = {
        { "debit typed", "D_SUM_VAL", 5, 5, 0, false },
        { "credit typed", "K_SUM_VAL", 5, 0, 5, true },
        { "a debit of nothing", "D_SUM_VAL", 0, 0, 0, false },
    };
    openEntry(1);
    for (const Case &c : cases) {
        addRow({ { "KONTO_NR", QStringLiteral("5300") }, { "RVK_ID", QStringLiteral("C") },
            { c.typed, c.amount } });
        const int reaId = row("REA_ID")->AsInteger();
        EXPECT_EQ(pendingCount(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE REA_ID = %1 AND D_SUM = "
                                              "%2 AND D_SUM_VAL = %2 AND K_SUM = %3 AND K_SUM_VAL = %3")
                                   .arg(reaId)
                                   .arg(c.debit)
                                   .arg(c.credit)),
            1)
            << c.name;
        // The row as the window shows it after posting is the stored one.
        for (const char *f : { "D_SUM", "K_SUM", "D_SUM_VAL", "K_SUM_VAL" })
            EXPECT_FALSE(row(f)->IsNull()) << c.name << ' ' << f;
        EXPECT_EQ(k->CheckReaDimensions(), c.classAllowed) << c.name;
    }

    // The stored credit row: typing a debit empties its credit on screen,
    // and what is stored holds 0 there again.
    k->quKandeRead.Prior();
    ASSERT_DOUBLE_EQ(row("K_SUM_VAL")->AsFloat(), 5);
    k->quKandeRead.Edit();
    row("D_SUM_VAL")->setText(QStringLiteral("7"));
    EXPECT_TRUE(row("K_SUM_VAL")->IsNull());
    EXPECT_TRUE(row("K_SUM")->IsNull());
    k->PostKandeRida();
    EXPECT_DOUBLE_EQ(row("K_SUM")->AsFloat(), 0);
    EXPECT_FALSE(row("K_SUM_VAL")->IsNull());
    EXPECT_FALSE(k->CheckReaDimensions());

    // A stored credit row on a net debit of the cash rows takes the credit
    // default, though its debit is no longer empty.
    addRow({ { "KONTO_NR", QStringLiteral("5300") }, { "K_SUM_VAL", 40 } });
    k->quKandeRead.Edit();
    k->Summad.RahaKontod = 100;
    k->Summad.Rahavood = 0;
    k->SetDefaultRVKlass(false);
    EXPECT_EQ(row("RVK_ID")->AsString(), QStringLiteral("B"));
    k->quKandeRead.Cancel();
}

// A row's due date is its own: the subledger dates each debt by it, so
// the module stores it with the row and keeps it when the row is edited.
TEST_F(KanneRows, RowKeepsItsOwnDueDate)
{
    openEntry(1);
    addRow({ { "KONTO_NR", QStringLiteral("2110") }, { "ALLKONTO_NR", 5 }, { "RES_KUUP", QDate(2024, 3, 15) },
        { "D_SUM_VAL", 10 } });
    const QString stored = QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE REA_ID = %1 AND RES_KUUP = "
                                          "'2024-03-15' AND D_SUM = %2")
                               .arg(row("REA_ID")->AsInteger());
    EXPECT_EQ(pendingCount(stored.arg(10)), 1);
    k->quKandeRead.Edit();
    row("D_SUM_VAL")->setAsFloat(12);
    k->PostKandeRida();
    EXPECT_EQ(pendingCount(stored.arg(12)), 1);
}

// --- foreign-key recovery

TEST_F(KanneRows, MissingAccountIsCopiedWithoutCommittingTheEntry)
{
    openEntry(1);
    k->quKandeHead.Edit();
    head("KANDE_SELGITUS")->setAsString(QStringLiteral("Pooleli"));
    k->quKandeHead.Post();
    addRow({ { "KONTO_NR", QStringLiteral("5200") }, { "D_SUM_VAL", 10 } });

    appendRow({ { "KONTO_NR", QStringLiteral("4000") }, { "K_SUM_VAL", 10 } });
    (*boxes)->clearShown();
    (*boxes)->answer(ui::mrYes);
    k->PostKandeRida();
    ASSERT_EQ((*boxes)->shown().size(), 1u);
    EXPECT_EQ((*boxes)->shown().front().text,
        QStringLiteral("Ei leia kontot nr '4000'. Proovime lisada üldbaasist?"));
    EXPECT_EQ(k->quKandeRead.State(), db::DataSetState::Browse);

    // The account is there for everyone; the entry only in trKanne.
    EXPECT_EQ(committedCount(QStringLiteral("SELECT COUNT(*) FROM KONTOPLAAN WHERE KONTO_NR = '4000'")), 1);
    EXPECT_EQ(committedCount(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = 1")), 0);
    EXPECT_TRUE(value(QStringLiteral("SELECT KANDE_SELGITUS FROM KANDE_HEAD WHERE HEAD_ID = 1")).toString()
        != QStringLiteral("Pooleli"));
    db::SqlStatement s(&k->trKanne);
    s.setSQL(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = 1"));
    s.ExecQuery();
    EXPECT_EQ(s.AsInteger(0), 2);
    s.Close();
    EXPECT_TRUE(k->trKanne.InTransaction());
}

TEST_F(KanneRows, RefusedRepairLeavesTheRowInEditWithTheError)
{
    openEntry(1);
    appendRow({ { "KONTO_NR", QStringLiteral("4100") }, { "K_SUM_VAL", 10 } });
    (*boxes)->answer(ui::mrNo);
    try {
        k->PostKandeRida();
        FAIL() << "the post went through";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.gdsCode(), db::gds::foreign_key);
        EXPECT_TRUE(e.message().contains(QStringLiteral("KONTO_NR_CON")));
    }
    EXPECT_EQ(k->quKandeRead.State(), db::DataSetState::Insert);
    EXPECT_EQ(committedCount(QStringLiteral("SELECT COUNT(*) FROM KONTOPLAAN WHERE KONTO_NR = '4100'")), 0);
    k->quKandeRead.Cancel();
}

TEST_F(KanneRows, MissingCashFlowClassIsCopied)
{
    openEntry(1);
    appendRow(
        { { "KONTO_NR", QStringLiteral("5200") }, { "K_SUM_VAL", 10 }, { "RVK_ID", QStringLiteral("R9") } });
    (*boxes)->clearShown();
    (*boxes)->answer(ui::mrYes);
    k->PostKandeRida();
    ASSERT_EQ((*boxes)->shown().size(), 1u);
    EXPECT_EQ((*boxes)->shown().front().text,
        QStringLiteral("Ei leia rahavoo klassifikaatorit 'R9'. Proovime lisada üldbaasist?"));
    EXPECT_EQ(committedCount(QStringLiteral("SELECT COUNT(*) FROM RV_KLASS WHERE RVK_ID = 'R9'")), 1);
    EXPECT_EQ(committedCount(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = 1")), 0);
}

TEST_F(KanneRows, VatCodeInOtherCaseTakesTheStoredOneWithoutAQuestion)
{
    openEntry(1);
    appendRow({ { "KONTO_NR", QStringLiteral("5200") }, { "K_SUM_VAL", 10 },
        { "KM_KOOD", QStringLiteral("k20") } });
    (*boxes)->clearShown();
    k->PostKandeRida();
    EXPECT_TRUE((*boxes)->shown().empty());
    EXPECT_EQ(row("KM_KOOD")->AsString(), QStringLiteral("K20"));
    EXPECT_EQ(k->quKandeRead.State(), db::DataSetState::Browse);
}

// --- small services

TEST_F(KanneRows, DefaultDateAndPeriodLock)
{
    openEntry(1);
    EXPECT_EQ(k->GetKandeKuup(0), rtl::toDateTime(QDate(2024, 3, 1)));
    EXPECT_EQ(k->GetKandeKuup(0.25), rtl::toDateTime(QDate(2024, 3, 1))); // a time alone is no date
    EXPECT_EQ(k->GetKandeKuup(45000), 45000);
    dm->ModuleLockDates[0] = QDate(2024, 2, 29);
    EXPECT_NO_THROW(k->AssertPeriodOpen());
    // The document date counts as well when there is one.
    k->quKandeHead.Edit();
    head("DOK_KUUP")->setAsDate(QDate(2024, 2, 1));
    EXPECT_THROW(k->AssertPeriodOpen(), EAppError);
    k->quKandeHead.Cancel();

    k->ShowWarning(QStringLiteral("Hoiatus"));
    ASSERT_FALSE((*boxes)->shown().empty());
    EXPECT_EQ((*boxes)->shown().back().title, QStringLiteral("Viga"));
    EXPECT_EQ((*boxes)->shown().back().kind, ui::mtWarning);
}

// --- open-item choice

class KanneViide : public KanneRows
{
protected:
    // A scripted choice: records what the lists were given and answers
    // with the items.
    void choose(int side, std::vector<TdmKanne::TOpenItem> items, bool wholeBalance = false)
    {
        TdmKanne::InstallViiteValija([this, side, items, wholeBalance](TdmKanne::TViiteValik &v) {
            given = v;
            ++calls;
            v.Pool = side;
            v.Valitud = !items.empty();
            v.Kirjed = items;
            v.ArveId = items.empty() ? QStringLiteral("4") : items.front().ArveId;
            if (v.KoguVolgLubatud) v.KoguVolg = wholeBalance;
        });
    }
    static TdmKanne::TOpenItem item(double amount, const char *currency = "EUR", const char *ref = "4")
    {
        TdmKanne::TOpenItem i;
        i.ValKood = QLatin1String(currency);
        i.AllkontoNr = 5;
        i.Pool = 1;
        i.KontoNr = QStringLiteral("2110");
        i.ArveId = QLatin1String(ref);
        i.Summa = amount;
        return i;
    }
    // Entry 1 with a credit of 100 on the cash account and the current row
    // on the customer account, posted.
    void creditSurplus(double credit = 100)
    {
        openEntry(1);
        // The entry window's rule stores a typed account; the module's own
        // only checks it.
        row("KONTO_NR")->OnSetText = [](db::Field &f, const QString &text) { f.setAsString(text.trimmed()); };
        addRow({ { "KONTO_NR", QStringLiteral("1000") }, { "K_SUM_VAL", credit } });
        addRow({ { "KONTO_NR", QStringLiteral("2110") }, { "ALLKONTO_NR", 5 } });
    }

    TdmKanne::TViiteValik given;
    int calls = 0;
};

TEST_F(KanneViide, WithoutTheListsTheChoiceIsNotAvailable)
{
    openEntry(1);
    try {
        k->ChooseRowViide(QString(), QString(), false, false);
        FAIL();
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Viidete valik ei ole saadaval"));
    }
}

TEST_F(KanneViide, ListsGetWhatTheEntryLacksAndTheOfferedName)
{
    creditSurplus();
    k->ViiteOtsinguPool = 2;
    choose(0, {});
    k->ChooseRowViide(QStringLiteral("12"), QString(), false, true);
    EXPECT_EQ(given.Otsing, QStringLiteral("12"));
    EXPECT_EQ(given.Pool, 2);
    EXPECT_DOUBLE_EQ(given.Saldo, -100);
    EXPECT_EQ(given.SaldoVal, QStringLiteral("EUR"));
    EXPECT_EQ(given.Nimi, QStringLiteral("5-345"));
    EXPECT_EQ(given.KontoNr, QStringLiteral("2110"));
    EXPECT_EQ(given.AllkontoNr, 5);
    EXPECT_EQ(given.HeadId, 1);
    EXPECT_TRUE(given.MitmikValik);
    EXPECT_TRUE(given.KoguVolgLubatud);
    EXPECT_EQ(given.SelgitusFilter, QStringLiteral(" Tasumine"));
    EXPECT_EQ(given.Transaction, &k->trKanne);
    // A reference from the references list: only the reference changes.
    EXPECT_EQ(row("ARVE_ID")->AsInteger(), 4);
    EXPECT_TRUE(row("D_SUM_VAL")->IsNull() || row("D_SUM_VAL")->AsFloat() == 0);

    // A typed reference that is no id is the name a new one is offered under.
    k->ChooseRowViide(QStringLiteral("16-TEST-001"), QString(), false, true);
    EXPECT_EQ(given.Otsing, QStringLiteral("16-TEST-001"));
    EXPECT_EQ(given.Nimi, QStringLiteral("16-TEST-001"));

    // Without a sub-account the name is the document number; without the
    // side flag the lists start on the references.
    addRow({ { "KONTO_NR", QStringLiteral("5200") } });
    k->ChooseRowViide(QString(), QString(), false, false);
    EXPECT_EQ(given.Nimi, QStringLiteral("345"));
    EXPECT_EQ(given.Pool, 0);
    EXPECT_EQ(given.SelgitusFilter, QString());
}

TEST_F(KanneViide, OpenItemSettlesWhatTheEntryLacks)
{
    struct Case {
        const char *name;
        double credit;
        bool wholeBalance;
        double debit;
    };
    const Case cases[] = {
        { "limited by the surplus", 100, false, 100 },
        { "whole balance asked", 100, true, 150 },
        { "no surplus to settle", -50, false, 150 },
    };
    for (const Case &c : cases) {
        creditSurplus(c.credit);
        choose(1, { item(150) }, c.wholeBalance);
        k->ChooseRowViide(QString(), QString(), true, true);
        EXPECT_EQ(k->quKandeRead.State(), db::DataSetState::Browse) << c.name;
        EXPECT_DOUBLE_EQ(row("D_SUM_VAL")->AsFloat(), c.debit) << c.name;
        EXPECT_DOUBLE_EQ(row("K_SUM_VAL")->AsFloat(), 0) << c.name;
        EXPECT_EQ(row("ARVE_ID")->AsInteger(), 4) << c.name;
        EXPECT_EQ(row("ALLKONTO_NR")->AsInteger(), 5) << c.name;
        EXPECT_EQ(TdmKanne::KoguVolaSaldo, c.wholeBalance) << c.name;
        k.reset();
        opened();
    }
}

TEST_F(KanneViide, ItemInAnotherCurrencyIsLimitedAtTheRate)
{
    openEntry(4); // 2010, in kroons
    k->quKandeRead.Append();
    row("VAL_KOOD")->setAsString(QStringLiteral("EEK"));
    row("KONTO_NR")->setAsString(QStringLiteral("1000"));
    row("K_SUM_VAL")->setAsFloat(100);
    k->PostKandeRida();
    k->quKandeRead.Append();
    row("VAL_KOOD")->setAsString(QStringLiteral("EEK"));
    row("KONTO_NR")->setAsString(QStringLiteral("2110"));
    row("ALLKONTO_NR")->setAsInteger(5);
    k->PostKandeRida();
    choose(1, { item(1000, "EUR") });
    k->ChooseRowViide(QString(), QString(), false, true);
    EXPECT_EQ(row("VAL_KOOD")->AsString().trimmed(), QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(row("D_SUM_VAL")->AsFloat(), 6.39); // 100 / 15.6466, rounded
}

TEST_F(KanneViide, SeveralItemsSplitTheRowUntilTheEntryBalances)
{
    creditSurplus(90);
    choose(1, { item(60, "EUR", "41"), item(30, "EUR", "42"), item(40, "EUR", "43") });
    k->ChooseRowViide(QString(), QString(), false, true);
    // The current row settles the first item, one more row the second;
    // the third is left, the entry balancing.
    db::SqlStatement s(&k->trKanne);
    s.setSQL(QStringLiteral("SELECT ARVE_ID, D_SUM_VAL FROM KANDE_READ WHERE HEAD_ID = 1 AND ARVE_ID IS NOT "
                            "NULL ORDER BY REA_ID"));
    s.ExecQuery();
    QStringList got;
    for (; !s.Eof(); s.Next())
        got << QStringLiteral("%1:%2").arg(s.AsInteger(0)).arg(s.AsFloat(1));
    s.Close();
    EXPECT_EQ(got, (QStringList { QStringLiteral("41:60"), QStringLiteral("42:30") }));
    EXPECT_NEAR(k->Summad.Vahe, 0, 1e-9);
}

TEST_F(KanneViide, EntryThatIsNotEditedStaysAsItWas)
{
    openEntry(3);
    choose(1, { item(150) });
    k->ChooseRowViide(QString(), QString(), true, true);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(given.MitmikValik);
    EXPECT_FALSE(given.KoguVolgLubatud);
    EXPECT_TRUE(row("ARVE_ID")->IsNull());
    EXPECT_EQ(k->quKandeRead.State(), db::DataSetState::Browse);
}

} // namespace
