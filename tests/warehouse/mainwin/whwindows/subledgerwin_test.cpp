// The body of the subledger windows over a real company: the allocation it
// proposes for the debt and receipt the user stands on, in each one's own
// currency, and an allocation edit the module refuses.

#include "common/dbcore/financecompanies.h"
#include "common/dbcore/maindata.h"
#include "common/shell/conversions.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "warehouse/subledger/reskontrawin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

// Runs each test on a new module and window over company WR, with the debt and receipt tables
// emptied first. The allocation tests insert rows with debt() and receipt() and then call
// openLists(), which makes the window work out its proposal. The settled dates test builds its own
// dialog and leaves the frame alone.
class WhSubledgerWindow : public companytest::ProgramSuite<WhSubledgerWindow>
{
public:
    // Partner 77 is the one debt(), receipt() and openLists() name by number, so a change of the
    // id has to be made in all of them.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("WR"),
            .file = QStringLiteral("wr.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, KASUTA_RESK = 1"),
            .seed = { QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI) VALUES (77, 'Tee OÜ')") } });
    }

protected:
    // The base SetUp comes first because the deletes need the open company and the module is built
    // on *dm.
    void SetUp() override
    {
        ProgramSuite::SetUp();
        companySql(QStringLiteral("DELETE FROM RES_VOLAD"));
        companySql(QStringLiteral("DELETE FROM RES_LAEK"));
        module = new TdmReskontraKanne(nullptr, *dm);
        module->SetMode(2);
        frame = std::make_unique<TfrReskontraVormiSisu>(nullptr);
        frame->SetModule(module);
    }
    // Taken down in the reverse order of SetUp: the frame was handed the module, and the module
    // was built on dm.
    void TearDown() override
    {
        frame.reset();
        delete module;
        ProgramSuite::TearDown();
    }
    // The amount goes into the SQL as a bare number, so it needs a decimal point, as in 25.5; a
    // comma would split it into two values.
    void debt(const QString &amount, const char *currency)
    {
        companySql(QStringLiteral("INSERT INTO RES_VOLAD (DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, "
                                  "PART_ID) VALUES ('2026-03-01', '2026-03-01', %1, '%2', 2, 77)")
                       .arg(amount, QLatin1String(currency)));
    }
    void receipt(const QString &amount, const char *currency)
    {
        companySql(QStringLiteral("INSERT INTO RES_LAEK (DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, "
                                  "PART_ID) VALUES ('2026-03-05', '2026-03-05', %1, '%2', 4, 77)")
                       .arg(amount, QLatin1String(currency)));
    }
    void openLists() { frame->OpenLists(15, 77, QString(), QString(), false, false, QString(), false); }

    // Created with new in SetUp and deleted by hand in TearDown, after the frame that was given
    // it.
    TdmReskontraKanne *module = nullptr;
    std::unique_ptr<TfrReskontraVormiSisu> frame;
};

TEST_F(WhSubledgerWindow, TheProposalCoversWhatTheReceiptCanInEachRowsCurrency)
{
    // `covered` is counted in the debt's currency and `used` in the receipt's, which is EUR in
    // every case. At 15.6466 kroons to the euro the debt of 156.466 EEK takes 10.00 of the 60
    // received, and its own side is rounded to 156.47.
    const struct {
        const char *name;
        const char *debt, *debtCurrency, *receipt;
        double covered, used;
    } cases[] = {
        { "the receipt is the smaller", "100", "EUR", "60", 60.00, 60.00 },
        { "the debt is the smaller", "25.5", "EUR", "60", 25.50, 25.50 },
        // 156.466 kroons are 10 euros at the fixed rate.
        { "a debt in kroons", "156.466", "EEK", "60", 156.47, 10.00 },
        { "no debt", nullptr, nullptr, "60", 0, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        companySql(QStringLiteral("DELETE FROM RES_VOLAD"));
        companySql(QStringLiteral("DELETE FROM RES_LAEK"));
        // A null debt inserts no row, which leaves the receipt with nothing to cover.
        if (c.debt) debt(QString::fromLatin1(c.debt), c.debtCurrency);
        receipt(QString::fromLatin1(c.receipt), "EUR");
        openLists();
        EXPECT_NEAR(frame->Covered(), c.covered, 1e-9);
        EXPECT_NEAR(frame->Used(), c.used, 1e-9);
        // The expected text passes through the program's own FloatToText, so the check holds
        // whichever decimal separator is set.
        EXPECT_EQ(frame->edKatteks->text(), FloatToText(c.covered));
        EXPECT_EQ(frame->btMoodusta->isEnabled(), c.covered != 0);
        // A new debt can be added even when none is listed, while changing one needs a row to
        // stand on.
        EXPECT_EQ(frame->btLisaVolg->isEnabled(), true);
        EXPECT_EQ(frame->btVolgMuuda->isEnabled(), c.debt != nullptr);
    }
}

// State() is 1 while browsing and 2 while an allocation is edited. A post that throws must leave
// it at 2, so that the user can correct the amount and post again.
TEST_F(WhSubledgerWindow, ARefusedAllocationEditKeepsTheEditorOpen)
{
    debt(QStringLiteral("100"), "EUR");
    receipt(QStringLiteral("60"), "EUR");
    openLists();
    // Stores the proposal as it stands: 60 of the debt's 100, which uses up the receipt.
    frame->btMoodustaClick();
    EXPECT_EQ(rows(QStringLiteral("SELECT KATTEKS_SUMMA FROM RES_JAGUNEMINE")).size(), 1);
    // Nothing more to cover from this receipt.
    EXPECT_FALSE(frame->btMoodusta->isEnabled());
    EXPECT_TRUE(frame->btEditJagunemine->isEnabled());

    frame->btEditJagunemineClick();
    EXPECT_EQ(frame->State(), 2);
    // Either the list or the panel around it may be the disabled one; what counts is that the user
    // can't move to another debt during the edit.
    EXPECT_FALSE(frame->grVolad->isEnabled() && frame->panVoladMaksed->isEnabled());
    EXPECT_TRUE(frame->btPostJagunemine->isEnabled());
    // One cent above the whole debt of 100, so it is too much even when the 60 already allocated
    // is counted as free.
    frame->edKatteks->setText(QStringLiteral("100,01"));
    // Caught by hand so that the message can be compared too; a post that goes through is reported
    // by ADD_FAILURE.
    try {
        frame->btPostJagunemineClick();
        ADD_FAILURE() << "accepted";
    } catch (const EAppError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Katteks summa suurem võla jäägist"));
    }
    EXPECT_EQ(frame->State(), 2);

    // A text that is no number stops the post and changes nothing.
    frame->edKatteks->setText(QStringLiteral("kuuskümmend"));
    EXPECT_ANY_THROW(frame->btPostJagunemineClick());
    EXPECT_EQ(frame->State(), 2);

    // Within the debt's remainder and the receipt's own amount it goes.
    frame->edKatteks->setText(QStringLiteral("50"));
    // The debt's side and the receipt's side are separate fields, so both are lowered from 60 to
    // 50.
    frame->edLaekumisestMaha->setText(QStringLiteral("50"));
    frame->btPostJagunemineClick();
    EXPECT_EQ(frame->State(), 1);
    const auto stored = rows(QStringLiteral("SELECT KATTEKS_SUMMA, KASUTATUD_SUMMA FROM RES_JAGUNEMINE"));
    // Still one row: the edit changes the stored allocation and adds no second one. The assertion
    // also guards the index below.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_NEAR(stored[0][0].toDouble(), 50, 1e-9);
    // The freed 10 are proposed again.
    EXPECT_NEAR(frame->Covered(), 10, 1e-9);
}

TEST_F(WhSubledgerWindow, TheSettledDatesAreCheckedBeforeEitherIsStored)
{
    ui::ScriptedUiService &boxes = script();
    // A date is set for the sales side alone, which is why the dialog's purchase label is expected
    // to be empty.
    dm->SetSubledgerCheckDate(2, QDate(2026, 4, 30));
    // A save that succeeds adds two rows, one for each date, so an unchanged count means that
    // neither was written.
    const auto stored
        = [this] { return rows(QStringLiteral("SELECT COUNT(*) FROM RES_KORRAS_KUNI"))[0][0].toInt(); };
    const int before = stored();
    TfmReskontradKorras dialog(nullptr);
    EXPECT_EQ(dialog.lbMyygiKuupaev->text(), QStringLiteral("30.04.2026"));
    EXPECT_TRUE(dialog.lbOstuKuupaev->text().isEmpty());

    // A wrong purchase date stores neither date.
    dialog.edUusOstuKuupaev->setText(QStringLiteral("31.13.2026"));
    // This date is valid and later than 30.04.2026, so month 13 in the other field is the sole
    // reason to refuse. Storing each date as soon as it was checked could leave one of the pair
    // behind.
    dialog.eduusMyygiKuupaev->setText(QStringLiteral("31.05.2026"));
    dialog.btSalvestaClick();
    EXPECT_EQ(stored(), before);
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("Ostureskontra uus kuupäev")));

    // An earlier sales date needs the user's yes; no stores nothing.
    dialog.edUusOstuKuupaev->setText(QStringLiteral("31.03.2026"));
    dialog.eduusMyygiKuupaev->setText(QStringLiteral("31.03.2026"));
    // The answer is given before the click because the question is asked inside the click's own
    // call.
    boxes.answer(ui::mrNo);
    dialog.btSalvestaClick();
    EXPECT_EQ(stored(), before);
    boxes.answer(ui::mrYes);
    dialog.btSalvestaClick();
    EXPECT_EQ(stored(), before + 2);
    // The date stored last counts, not the latest in the calendar: 31.03 takes the place of 30.04.
    EXPECT_EQ(dm->FinanceCompanies->GetReceivablesCheckDate(), QDate(2026, 3, 31));
    EXPECT_EQ(dm->FinanceCompanies->GetPayablesCheckDate(), QDate(2026, 3, 31));
}

} // namespace
