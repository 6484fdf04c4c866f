/*
 * Checks the rules that run when fields of a journal entry are written: amounts, currencies,
 * dates, document types and accounts. A test stores an entry with makeEntry, loads it with
 * openEntry and writes through row() or head(), so that the handlers of k do the work and their
 * effect is read back from other fields, k->Summad or the database. setText takes the path of
 * typed text with its parsing and refusals, while setAsFloat, setAsDate and setAsString set a
 * value directly and still trigger the dependent rules. kanneValue sees k's uncommitted work,
 * value does not.
 */
#include "common/dbcore/preferences.h"
#include "common/shell/helperfun.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/common/journal/kannepost/kannepostsuite.h"

#include <QWidget>

namespace
{

class KanneFields : public KannePostSuite
{
};

// An owner that is set but not shown is enough for arithmetic in an amount field. Without an owner
// the field takes plain numbers, and the same text raises an EAppError that quotes it.
TEST_F(KanneFields, TypedAmountsAreExpressionsOnlyInAWindow)
{
    // The row starts with 5 on the credit side, so the null checks after the first typed debit
    // prove that the credit was cleared and not just empty from the start.
    makeEntry(1, QDate(2024, 3, 1), { { QStringLiteral("1000"), QVariant(), 5.0 } });
    openEntry(1);
    QWidget owner;
    k->SetOwner(&owner);
    k->quKandeRead.Edit();
    // The comma is a decimal mark here: 100 + 20.5 gives 120.5.
    row("D_SUM_VAL")->setText(QStringLiteral("100+20,5"));
    EXPECT_DOUBLE_EQ(row("D_SUM_VAL")->AsFloat(), 120.5);
    EXPECT_DOUBLE_EQ(row("D_SUM")->AsFloat(), 120.5);
    EXPECT_TRUE(row("K_SUM_VAL")->IsNull());
    EXPECT_TRUE(row("K_SUM")->IsNull());
    // The credit side clears the debit side the same way.
    row("K_SUM_VAL")->setText(QStringLiteral(" (2+3)*4 "));
    EXPECT_DOUBLE_EQ(row("K_SUM")->AsFloat(), 20);
    EXPECT_TRUE(row("D_SUM_VAL")->IsNull());
    EXPECT_TRUE(row("D_SUM")->IsNull());
    // Empty text means no amount: the currency amount and the derived base amount both become
    // null, not zero.
    row("K_SUM_VAL")->setText(QStringLiteral(""));
    EXPECT_TRUE(row("K_SUM_VAL")->IsNull());
    EXPECT_TRUE(row("K_SUM")->IsNull());

    k->SetOwner(nullptr);
    try {
        row("D_SUM_VAL")->setText(QStringLiteral("100+20,5"));
        FAIL();
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'100+20,5' ei ole sobiv arv"));
    }
    EXPECT_TRUE(row("D_SUM_VAL")->IsNull());
    row("D_SUM_VAL")->setText(QStringLiteral("7.5"));
    EXPECT_DOUBLE_EQ(row("D_SUM")->AsFloat(), 7.5);
}

// The base amount is the row amount times the rate of VAL_KOOD on the entry date, rounded to
// cents: at the fixed 15.6466 kroons to the euro, 10 gives 156.466 and is kept as 156.47.
TEST_F(KanneFields, BaseAmountsFollowTheRateOfTheRowCurrency)
{
    makeEntry(1, QDate(2010, 12, 31), { { QStringLiteral("1000"), 10.0, QVariant() } });
    openEntry(1);
    k->quKandeRead.Edit();
    // 10 euros on a day the books were kept in kroons.
    row("D_SUM_VAL")->setAsFloat(10);
    EXPECT_DOUBLE_EQ(row("D_SUM")->AsFloat(), 156.47);
    // The typed code is trimmed and put in upper case. The change also reprices the row: kroons in
    // an entry kept in kroons have the rate 1, so D_SUM drops from 156.47 to 10.
    row("VAL_KOOD")->setText(QStringLiteral(" eek "));
    EXPECT_EQ(row("VAL_KOOD")->AsString(), QStringLiteral("EEK"));
    EXPECT_DOUBLE_EQ(row("D_SUM")->AsFloat(), 10);
    // Taking the currency away from a priced row is refused.
    EXPECT_THROW(row("VAL_KOOD")->Clear(), EAppError);
    k->quKandeRead.Cancel();

    // A row without a currency cannot be priced, and an edit begun for it
    // is taken back.
    TestRow noVal { QStringLiteral("1000"), 5.0, QVariant() };
    noVal.val.clear();
    makeEntry(2, QDate(2010, 12, 31), { noVal });
    k->quKandeRead.Close();
    k->quKandeHead.Close();
    openEntry(2);
    try {
        // CalcReaSumma is called with no edit open, so it has to begin one itself. After the
        // refusal the dataset must be back in Browse with D_SUM still 5, or the caller would be
        // left in an edit it did not start.
        k->CalcReaSumma(row("D_SUM_VAL"), row("D_SUM"));
        FAIL();
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sisesta rea valuuta!"));
    }
    EXPECT_EQ(k->quKandeRead.State(), db::DataSetState::Browse);
    EXPECT_DOUBLE_EQ(row("D_SUM")->AsFloat(), 5);
    // Without an entry date no row can be priced: clearing the date
    // recomputes the rows and says so.
    k->quKandeHead.Edit();
    try {
        head("KANDE_KUUP")->Clear();
        FAIL();
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sisesta kande kuupaev!"));
    }
}

// A blank currency in the first row does not make an entry mixed, but a blank after a row with a
// currency does. A mixed entry has ValVahe 0, as amounts in different currencies have no common
// sum; otherwise three debits of 10 give 30.
TEST_F(KanneFields, MixedCurrenciesZeroTheRowCurrencyBalance)
{
    struct Case {
        std::vector<QString> vals;
        bool mixed;
        double valVahe;
    };
    const Case cases[] = {
        { { "EUR", "EUR", "EUR" }, false, 30 },
        { { "EUR", "", "EUR" }, true, 0 },
        { { "", "EUR", "EUR" }, false, 30 },
        { { "EUR", "USD" }, true, 0 },
    };
    int headId = 0;
    for (const Case &c : cases) {
        ++headId;
        std::vector<TestRow> rows;
        for (const QString &v : c.vals) {
            TestRow r { QStringLiteral("4000"), 10.0, QVariant() };
            r.val = v;
            rows.push_back(r);
        }
        makeEntry(headId, QDate(2024, 3, 1), rows);
        k->quKandeRead.Close();
        k->quKandeHead.Close();
        openEntry(headId);
        EXPECT_EQ(k->Summad.SegaValuuta, c.mixed) << headId;
        EXPECT_DOUBLE_EQ(k->Summad.ValVahe, c.valVahe) << headId;
        // The base-currency total does not depend on the mix: EUR with USD still gives 2 times 10,
        // which is 20.
        EXPECT_DOUBLE_EQ(k->Summad.Deebet, 10.0 * double(c.vals.size())) << headId;
    }
}

// Differences are debit minus credit: 100 + 30 - 100 = 30 for the entry. The cash account 1000
// brings 100 to RahaKontod and the credit row classified R1 brings -100 to Rahavood, so the two
// add up to zero when the cash flow balances.
TEST_F(KanneFields, TotalsAndCashFlowBalances)
{
    makeEntry(1, QDate(2024, 3, 1),
        { { QStringLiteral("1000"), 100.0, QVariant() },
            { QStringLiteral("3000"), QVariant(), 100.0, QStringLiteral("R1") },
            { QStringLiteral("4000"), 30.0, QVariant() } });
    openEntry(1);
    int told = 0;
    k->OnSummadChanged = [&told](TdmKanne *) { ++told; };
    // Record numbers start at 0, so 2 is the third row, the debit of 30. ReaVahe is therefore 30,
    // and VaheIlmaReata, the difference without that row, is 30 - 30 = 0.
    k->quKandeRead.setRecNo(2);
    k->CalcKandeSummad();
    EXPECT_EQ(told, 1);
    EXPECT_DOUBLE_EQ(k->Summad.Deebet, 130);
    EXPECT_DOUBLE_EQ(k->Summad.Kreedit, 100);
    EXPECT_DOUBLE_EQ(k->Summad.Vahe, 30);
    EXPECT_DOUBLE_EQ(k->Summad.RahaKontod, 100);
    EXPECT_DOUBLE_EQ(k->Summad.Rahavood, -100);
    // The current row stays where it was, and its share is known.
    EXPECT_EQ(k->quKandeRead.RecNo(), 2);
    EXPECT_DOUBLE_EQ(k->Summad.ReaVahe, 30);
    EXPECT_DOUBLE_EQ(k->Summad.VaheIlmaReata, 0);
    // Editing a row remembers where it began.
    k->quKandeRead.First();
    k->quKandeRead.Edit();
    EXPECT_EQ(k->Summad.AlgKontoNr, QStringLiteral("1000"));
    EXPECT_DOUBLE_EQ(k->Summad.AlgReaVahe, 100);
    EXPECT_DOUBLE_EQ(k->Summad.AlgReaValVahe, 100);
    k->quKandeRead.Cancel();
    // While a row is being inserted it does not count as the current row.
    k->quKandeRead.Append();
    // The new row has no share yet, so VaheIlmaReata is the entry's whole difference of 30, unlike
    // the 0 found for the stored third row.
    k->CalcReaVahe();
    EXPECT_DOUBLE_EQ(k->Summad.VaheIlmaReata, 30);
    k->quKandeRead.Cancel();

    // A posted version keeps no cash-flow balances.
    k->trKanne.ensureStarted();
    db::SqlStatement s(&k->trKanne);
    s.setSQL(QStringLiteral("UPDATE KANDE_HEAD SET STATE = 0 WHERE HEAD_ID = 1"));
    s.ExecQuery();
    // The update went past the dataset, so the head has to be reread before CalcKandeSummad can
    // see STATE 0.
    k->quKandeHead.Refresh();
    k->CalcKandeSummad();
    EXPECT_DOUBLE_EQ(k->Summad.RahaKontod, 0);
    EXPECT_DOUBLE_EQ(k->Summad.Rahavood, 0);
    EXPECT_DOUBLE_EQ(k->Summad.Deebet, 130);
}

// Estonia changed from the kroon to the euro on 1 January 2011. Moving the entry date across that
// day rewrites PVAL_KOOD in head and rows and reprices the base amounts, here from 156.47 to 10
// for 10 euros.
TEST_F(KanneFields, EntryDateAcrossTheChangeoverSwitchesThePresentationCurrency)
{
    makeEntry(1, QDate(2010, 12, 31),
        { { QStringLiteral("1000"), 10.0, QVariant(), {}, {}, {}, {}, 156.47 },
            { QStringLiteral("3000"), QVariant(), 10.0, {}, {}, {}, {}, QVariant(), 156.47 } });
    openEntry(1);
    EXPECT_EQ(head("PVAL_KOOD")->AsString(), QStringLiteral("EEK"));
    // The cursor is put on the second row so that RecNo 1 below shows it was restored after both
    // rows had been recalculated.
    k->quKandeRead.Next();
    k->quKandeHead.Edit();
    head("KANDE_KUUP")->setAsDate(QDate(2011, 1, 3));
    EXPECT_EQ(head("PVAL_KOOD")->AsString(), QStringLiteral("EUR"));
    EXPECT_EQ(k->quKandeRead.RecNo(), 1);
    k->quKandeRead.First();
    EXPECT_EQ(row("PVAL_KOOD")->AsString(), QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(row("D_SUM")->AsFloat(), 10);
    k->quKandeRead.Next();
    EXPECT_EQ(row("PVAL_KOOD")->AsString(), QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(row("K_SUM")->AsFloat(), 10);
    // The currency follows the date passed in, not the date of the open entry, which is in 2011 by
    // now.
    EXPECT_EQ(k->GetPValKood(rtl::toDateTime(QDate(2010, 12, 31))), QStringLiteral("EEK"));
    // The rows were written, not only shown.
    k->quKandeHead.Post();
    EXPECT_EQ(kanneValue(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = 1 AND PVAL_KOOD = "
                                        "'EUR' AND (D_SUM = 10 OR K_SUM = 10)"))
                  .toInt(),
        2);
    // The row's presentation currency always takes the head's.
    k->quKandeRead.Edit();
    row("PVAL_KOOD")->setText(QStringLiteral("USD"));
    EXPECT_EQ(row("PVAL_KOOD")->AsString(), QStringLiteral("EUR"));
    k->quKandeRead.Cancel();
}

// A signed number of days counts from DOK_KUUP when that is set, 10 May + 14 = 24 May, and
// otherwise from KANDE_KUUP, 1 May - 1 = 30 April. Text that cannot be used is reported in a box,
// not thrown, and the field keeps its date.
TEST_F(KanneFields, PaymentDateTypedAsDays)
{
    makeEntry(1, QDate(2024, 5, 1), {});
    openEntry(1);
    ui::ScriptedScope boxes;
    k->quKandeHead.Edit();
    head("DOK_KUUP")->setAsDate(QDate(2024, 5, 10));
    head("MAKSE_KUUP")->setText(QStringLiteral("+14"));
    EXPECT_EQ(head("MAKSE_KUUP")->AsDate(), QDate(2024, 5, 24));
    head("DOK_KUUP")->Clear();
    head("MAKSE_KUUP")->setText(QStringLiteral("-1"));
    EXPECT_EQ(head("MAKSE_KUUP")->AsDate(), QDate(2024, 4, 30));
    head("MAKSE_KUUP")->setText(QStringLiteral("+x"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("'+x' ei ole sobiv väärtus kuupäevale ega päevade arvule"));
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    // This entry has no rows, so clearing its date prices nothing and raises no error. With both
    // dates empty there is no day to count from.
    head("KANDE_KUUP")->Clear();
    head("MAKSE_KUUP")->setText(QStringLiteral("+14"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Lähtekuupäev väärtustamata"));
    EXPECT_EQ(head("MAKSE_KUUP")->AsDate(), QDate(2024, 4, 30));
    EXPECT_EQ(boxes->messages().size(), 2u);
    head("MAKSE_KUUP")->setText(QStringLiteral(" "));
    EXPECT_TRUE(head("MAKSE_KUUP")->IsNull());
}

TEST_F(KanneFields, TypedDatesFarFromTodayAreConfirmed)
{
    makeEntry(1, QDate(2024, 5, 1), {});
    openEntry(1);
    ui::ScriptedScope boxes;
    k->quKandeHead.Edit();
    const QDate today = QDate::currentDate();
    const QString far = QDate(2020, 2, 3).toString(QStringLiteral("d.M.yyyy"));
    // The base module asks for every day but today.
    boxes->answer(ui::mrNo);
    // The answer is queued beforehand because the question comes up inside setText. No keeps the
    // old date, Yes lets the new one in.
    head("KANDE_KUUP")->setText(far);
    EXPECT_EQ(head("KANDE_KUUP")->AsDate(), QDate(2024, 5, 1));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kuupäev on ootamatult erinev tänasest, kas oled kindel?"));
    EXPECT_EQ(boxes->last().title, QStringLiteral("Kinnita"));
    boxes->answer(ui::mrYes);
    head("KANDE_KUUP")->setText(far);
    EXPECT_EQ(head("KANDE_KUUP")->AsDate(), QDate(2020, 2, 3));
    const size_t asked = boxes->messages().size();
    head("KANDE_KUUP")->setText(today.toString(QStringLiteral("d.M.yyyy")));
    EXPECT_EQ(head("KANDE_KUUP")->AsDate(), today);
    EXPECT_EQ(boxes->messages().size(), asked);
    // A window's threshold lets near days through.
    k->LubatudPaevadeErinevus = 10;
    // The threshold is inclusive: a day exactly 10 days back passes when LubatudPaevadeErinevus is
    // 10.
    head("DOK_KUUP")->setText(today.addDays(-10).toString(QStringLiteral("d.M.yyyy")));
    EXPECT_EQ(head("DOK_KUUP")->AsDate(), today.addDays(-10));
    EXPECT_EQ(boxes->messages().size(), asked);
    // An empty document date takes the entry date and ends the new-entry mode.
    k->UusKanne = true;
    head("DOK_KUUP")->setText(QString());
    EXPECT_EQ(head("DOK_KUUP")->AsDate(), today);
    EXPECT_FALSE(k->UusKanne);
    head("DOK_KUUP")->setText(QStringLiteral("31.02.2024"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("'31.02.2024' ei ole sobiv väärtus kuupäevale"));
    EXPECT_EQ(head("DOK_KUUP")->AsDate(), today);
}

// Codes are trimmed before the lookup, and a code without a name of its own is returned as it is.
// An empty code stands for the type of the open entry, ARV here, hence Müügiarve.
TEST_F(KanneFields, DocumentTypeNamesAndReferenceSide)
{
    makeEntry(1, QDate(2024, 5, 1), {}, QString(), QStringLiteral("ARV"));
    openEntry(1);
    const std::pair<const char *, const char *> names[] = {
        { "OAR", "Arve" },
        { "MYA", "Arve" },
        { "KVO", "Kassaorder" },
        { "SMK", "Maksekorraldus" },
        { "OST", "Ostuarve" },
        { " ARV ", "Müügiarve" },
        { "NIM", "NIM" },
        { "XYZ", "XYZ" },
        { "", "Müügiarve" },
    };
    for (const auto &[kood, nimi] : names)
        EXPECT_EQ(k->GetDokTyypNimi(QString::fromUtf8(kood)), QString::fromUtf8(nimi)) << kood;

    const std::pair<const char *, int> sides[] = {
        { "ARV", 2 },
        { "OST", 1 },
        { "MEM", 0 },
        { "XYZ", -1 },
        { "", -1 },
    };
    k->quKandeHead.Edit();
    for (const auto &[kood, pool] : sides) {
        // 99 is none of the expected results, so a rule that does not run is noticed. The first
        // case writes the type the entry already has, and the side must be set even then.
        k->ViiteOtsinguPool = 99;
        head("DOK_TYYP")->setAsString(QString::fromLatin1(kood));
        EXPECT_EQ(k->ViiteOtsinguPool, pool) << kood;
    }
}

TEST_F(KanneFields, WritingForCallersAndTheAccountField)
{
    makeEntry(1, QDate(2024, 5, 1), { { QStringLiteral("1000"), 1.0, QVariant() } });
    openEntry(1);
    bool ownSeen = false;
    // The handler is swapped for one that samples OwnChange during the write, because the flag is
    // false again once SetReaFieldText returns.
    auto prev = row("REA_SELGITUS")->OnChange;
    row("REA_SELGITUS")->OnChange = [this, &ownSeen](db::Field &) { ownSeen = k->OwnChange; };
    k->quKandeRead.Edit();
    k->SetReaFieldText(QStringLiteral("REA_SELGITUS"), QStringLiteral("Müük"));
    EXPECT_TRUE(ownSeen);
    EXPECT_FALSE(k->OwnChange);
    EXPECT_EQ(row("REA_SELGITUS")->AsString(), QStringLiteral("Müük"));
    k->SetFieldText(row("REA_SELGITUS"), QString());
    EXPECT_TRUE(row("REA_SELGITUS")->IsNull());
    // Callers write accounts and amounts as they are, past the typed-text
    // rules, and the account is read into the cache.
    k->SetReaFieldText(QStringLiteral("KONTO_NR"), QStringLiteral("3000"));
    EXPECT_EQ(row("KONTO_NR")->AsString(), QStringLiteral("3000"));
    EXPECT_NE(k->KontoCache.Find(QStringLiteral("3000")), nullptr);
    // The amount rules still run for callers: the credit of 4 is priced into K_SUM and the stored
    // debit of 1 is cleared.
    k->SetReaFieldText(QStringLiteral("K_SUM_VAL"), QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(row("K_SUM")->AsFloat(), 4);
    EXPECT_TRUE(row("D_SUM_VAL")->IsNull());
    row("REA_SELGITUS")->OnChange = prev;
    // An unknown account is refused with the typed text; a known one is
    // left to the window's own rule.
    try {
        row("KONTO_NR")->setText(QStringLiteral("9999 "));
        FAIL();
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tundmatu konto: 9999 "));
    }
    // A known account raises nothing but also changes nothing: the field keeps the 3000 that
    // SetReaFieldText wrote, because storing a typed account is up to the window.
    EXPECT_NO_THROW(row("KONTO_NR")->setText(QStringLiteral("4000")));
    EXPECT_EQ(row("KONTO_NR")->AsString(), QStringLiteral("3000"));
    EXPECT_EQ(row("KONTO_NR")->Text(), QStringLiteral("3000"));
    k->quKandeRead.Cancel();
    k->SetPartNimi(QStringLiteral("Ostja OÜ"));
    EXPECT_EQ(head("PART_NIMI")->AsString(), QStringLiteral("Ostja OÜ"));
}

// kurssAsked counts the requests for a rate. Had the second Open attached the field handlers
// again, one typed amount would ask twice.
TEST_F(KanneFields, RulesAreAttachedOnceAcrossReopening)
{
    makeEntry(1, QDate(2024, 5, 1), { { QStringLiteral("1000"), 1.0, QVariant() } });
    openEntry(1);
    k->quKandeRead.Close();
    k->quKandeRead.Open();
    k->quKandeRead.Edit();
    k->kurssAsked = 0;
    row("D_SUM_VAL")->setText(QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(row("D_SUM")->AsFloat(), 2);
    EXPECT_EQ(k->kurssAsked, 1);
    k->quKandeRead.Post();
}

TEST_F(KanneFields, HeadDatesFromInputVariables)
{
    makeEntry(1, QDate(2024, 5, 1), {});
    openEntry(1);
    k->HeadInpVars = std::make_unique<TContInpVars>();
    auto *var = new ContInpVar(QStringLiteral("ARVE_KUUP"), vtDate);
    k->HeadInpVars->Insert(var, -1);
    k->quKandeHead.Edit();
    head("DOK_KUUP")->setAsDate(QDate(2024, 5, 2));
    // A variable without a value, a name nobody defined and no name leave
    // the field as it is.
    for (const QString &name : { QStringLiteral("ARVE_KUUP"), QStringLiteral("PUUDUB"), QString() }) {
        k->SetDateFromInputVar(head("DOK_KUUP"), name);
        EXPECT_EQ(head("DOK_KUUP")->AsDate(), QDate(2024, 5, 2)) << name.toStdString();
    }
    var->SetDateTime(rtl::toDateTime(QDate(2024, 6, 7)));
    k->SetDateFromInputVar(head("DOK_KUUP"), QStringLiteral("ARVE_KUUP"));
    EXPECT_EQ(head("DOK_KUUP")->AsDate(), QDate(2024, 6, 7));
    // A value set to null differs from one that was not given yet: it clears the date, while the
    // unassigned variable above left 2 May standing.
    var->Value->SetNull();
    k->SetDateFromInputVar(head("DOK_KUUP"), QStringLiteral("ARVE_KUUP"));
    EXPECT_TRUE(head("DOK_KUUP")->IsNull());
}

TEST_F(KanneFields, CommitFollowsTheUsersPreference)
{
    makeEntry(1, QDate(2024, 5, 1), {});
    openEntry(1);
    const auto committed = [this] {
        return !value(QStringLiteral("SELECT HEAD_ID FROM KANDE_HEAD WHERE HEAD_ID = 1")).isNull();
    };
    // No preferences window: the work stays uncommitted.
    ProgramPreferences().reset();
    k->CommitByPref(1);
    EXPECT_FALSE(committed());
    TPreferences prefs;
    prefs.CommitWarehouseDocuments = true;
    ProgramPreferences() = prefs;
    // The preferences are shared by the whole program, so they are emptied on leaving the test and
    // cannot reach the next one.
    auto reset = rtl::onScopeExit([] { ProgramPreferences().reset(); });
    // Even with CommitWarehouseDocuments on, the arguments 1, 3 and 4 commit nothing; of the four
    // tried here, 2 is the one this preference governs.
    k->CommitByPref(1);
    k->CommitByPref(3);
    k->CommitByPref(4);
    EXPECT_FALSE(committed());
    k->CommitByPref(2);
    EXPECT_TRUE(committed());
    // Retaining: the datasets stay open.
    EXPECT_TRUE(k->quKandeRead.Active());
}

} // namespace
