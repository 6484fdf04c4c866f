/*
 * Tests two families of company code lists through their widgets: object, activity and EMTAK
 * codes, which are matched by a prefix without regard to case and can be edited, and
 * state-accounting codes, which must match exactly and can only be chosen. A test sets the search
 * edits, clicks the search button, and compares the rows; edits go through modal forms whose
 * handlers are queued before the click that opens them. Saved results are then read back from the
 * tables with committed, so a change that only reached the screen would be noticed.
 */
#include "common/dbcore/finance.h"
#include "common/registers/companycodes.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/owncontrols.h"
#include "platform/db/transaction.h"
#include "tests/common/registers/classifiers/classifiersuite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

class CompanyCodes : public ClassifierSuite
{
};

} // namespace

// --- object, activity and EMTAK lists -----------------------------------------------------------

TEST_F(CompanyCodes, ObjectActivityAndEmtakCodesAreFoundByACaseBlindPrefix)
{
    // The object list opens as a register with editing allowed. The other two open for choosing at
    // read-only level 1, which is why their add button is hidden and OK returns a result.
    auto objects = make<TfmObjKlList>(nullptr, &dm->trBaasAndmed, true, 0);
    auto activities = make<TfmFirTegevusalad>(nullptr, &dm->trBaasAndmed, false, 1);
    auto emtak = make<TfmFirEMTAKID>(nullptr, &dm->trBaasAndmed, false, 1);
    EXPECT_EQ(objects->windowTitle(), QStringLiteral("Objekti klassifikaatorid"));
    EXPECT_EQ(activities->windowTitle(), QStringLiteral("Tegevusala klassifikaatorid"));
    EXPECT_EQ(emtak->windowTitle(), QStringLiteral("EMTAKid"));
    ASSERT_TRUE(objects->GetDataSet()->Active()); // the register searched at once
    EXPECT_FALSE(objects->btEkspordi->isHidden());
    EXPECT_TRUE(activities->btLias->isHidden()); // read-only

    // Codes and names are both trimmed: " aB1 " finds AB1, and "  objekt  " finds the three object
    // rows. This differs from the equity class list, where a name of blanks is searched for as
    // typed. A lone quote is ordinary text and finds nothing.
    const struct {
        TfmFirKlassifList *list;
        const char *code, *name;
        QStringList expected;
        // The code of the current row after the search: the exact code if it is among the rows,
        // compared without case, otherwise the first row. For "a" that is AB, and for no rows it
        // is empty.
        const char *standsOn;
    } cases[] = {
        { objects.get(), "ab", "", { QStringLiteral("AB"), QStringLiteral("AB1"), QStringLiteral("ab2") },
            "AB" },
        { objects.get(), " aB1 ", "", { QStringLiteral("AB1") }, "AB1" },
        { objects.get(), "a", "", { QStringLiteral("AB"), QStringLiteral("AB1"), QStringLiteral("ab2") },
            "AB" },
        { objects.get(), "", "  objekt  ",
            { QStringLiteral("AB"), QStringLiteral("AB1"), QStringLiteral("ab2") }, "AB" },
        // A name of blanks filters nothing.
        { objects.get(), "", "   ",
            { QStringLiteral("AB"), QStringLiteral("AB1"), QStringLiteral("C"), QStringLiteral("X10"),
                QStringLiteral("ab2"), QStringLiteral("x1") },
            "AB" },
        // The exact code among the rows found, wherever it stands.
        { objects.get(), "X1", "", { QStringLiteral("X10"), QStringLiteral("x1") }, "x1" },
        { objects.get(), "'", "", {}, "" },
        { activities.get(), "t", "", { QStringLiteral("T1"), QStringLiteral("T2") }, "T1" },
        { activities.get(), "", "teen", { QStringLiteral("T2") }, "T2" },
        { emtak.get(), "e2", "", { QStringLiteral("E2") }, "E2" },
    };
    for (const auto &c : cases) {
        // Both edits are set each time, since several cases use the same list one after another.
        c.list->edKood->setText(QString::fromUtf8(c.code));
        c.list->edNimi->setText(QString::fromUtf8(c.name));
        c.list->btOtsi->click();
        EXPECT_EQ(shown(*c.list, { 0 }), c.expected) << c.list->windowTitle().toStdString() << " " << c.code;
        EXPECT_EQ(current(*c.list), QString::fromUtf8(c.standsOn)) << c.code;
    }
    // The third field is the default mark, which the default activity test below reads as column
    // 2.
    EXPECT_EQ(activities->GetDataSet()->FieldCount(), 3);

    // "&Puhasta" empties the search; nothing is kept.
    objects->btPuhasta->click();
    EXPECT_TRUE(objects->edKood->text().isEmpty());
    EXPECT_TRUE(objects->edNimi->text().isEmpty());

    // In choice mode OK gives the code and the name as stored.
    activities->edKood->setText(QStringLiteral("t2"));
    // The last activity case left "teen" in the name edit; clearing it makes the code alone select
    // the row.
    activities->edNimi->clear();
    activities->btOtsi->click();
    activities->btOk->click();
    // Typing "t2" returns "T2": the result is taken from the row and not from the edit.
    EXPECT_EQ(activities->ResultCode, QStringLiteral("T2"));
    EXPECT_EQ(activities->ResultName, QStringLiteral("Teenused"));
}

TEST_F(CompanyCodes, AnObjectClassIsAddedChangedAndDeletedThroughItsEditForm)
{
    reopen(QStringLiteral("OBJ"));
    auto list = make<TfmObjKlList>(nullptr, &dm->trBaasAndmed, true, 0);

    // A class without a name is refused and nothing is saved; the form stays
    // open until the user gives up.
    expectModal<TfmObjKlEdit>([this](TfmObjKlEdit &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Objekti klassifikaator"));
        EXPECT_TRUE(f.edKood->isEnabled());
        f.edKood->setText(QStringLiteral("D1"));
        // The answer is queued inside the handler because the error box opens on top of the form,
        // during the click on btOk.
        boxes->answer(ui::mrOk);
        f.btOk->click();
        // The refused save must leave the record in edit state, so that the user can add the
        // missing name without typing the code again.
        EXPECT_TRUE(db::IsEditing(f.MainDataSource)); // still as typed
        // The form stays open after the refusal, so it has to be cancelled here or the click on
        // btLias would never return.
        f.btCancel->click();
    });
    list->btLias->click();
    EXPECT_EQ(boxes->messages().back().kind, ui::mtError);
    EXPECT_TRUE(
        committed(QStringLiteral("select OBJKL_KOOD from OBJ_KLASS where OBJKL_KOOD = 'D1'")).isEmpty());

    expectModal<TfmObjKlEdit>([](TfmObjKlEdit &f) {
        f.edKood->setText(QStringLiteral("D1"));
        f.edNimi->setText(QStringLiteral("Ladu"));
        f.btOk->click();
    });
    list->btLias->click();
    EXPECT_EQ(
        committed(QStringLiteral("select OBJKL_KOOD, OBJKL_NIMI from OBJ_KLASS where OBJKL_KOOD = 'D1'")),
        QStringList { QStringLiteral("D1:Ladu") });

    // The code can be changed too; a code that is taken is refused.
    list->edKood->setText(QStringLiteral("d1"));
    list->btOtsi->click();
    expectModal<TfmObjKlEdit>([this](TfmObjKlEdit &f) {
        EXPECT_EQ(f.edKood->text(), QStringLiteral("D1"));
        f.edKood->setText(QStringLiteral("C"));
        boxes->answer(ui::mrOk);
        f.btOk->click();
        f.btCancel->click();
    });
    list->btMuuda->click();
    // C keeps its own name, Keskus, so the refused change did not overwrite the class that already
    // had the code.
    EXPECT_EQ(committed(QStringLiteral("select OBJKL_NIMI from OBJ_KLASS where OBJKL_KOOD = 'C'")),
        QStringList { QStringLiteral("Keskus") });
    // The cancelled edit left the list on D1, so the form can be opened again without a search.
    expectModal<TfmObjKlEdit>([](TfmObjKlEdit &f) {
        f.edKood->setText(QStringLiteral("D2"));
        f.btOk->click();
    });
    list->btMuuda->click();
    // D2 with the old name, and no D1 beside it, shows that the code was changed on the same row
    // and no copy was made.
    EXPECT_EQ(
        committed(QStringLiteral("select OBJKL_KOOD, OBJKL_NIMI from OBJ_KLASS where OBJKL_KOOD starting "
                                 "with 'D'")),
        QStringList { QStringLiteral("D2:Ladu") });

    list->edKood->setText(QStringLiteral("D2"));
    list->btOtsi->click();
    // The first round checks that answering no keeps the row: the count stays 1, and it falls to 0
    // only after the yes below.
    boxes->answer(ui::mrNo);
    list->btKustuta->click();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from OBJ_KLASS where OBJKL_KOOD = 'D2'")),
        QStringList { QStringLiteral("1") });
    boxes->answer(ui::mrYes);
    list->btKustuta->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kas soovid kirjet kustutada?"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from OBJ_KLASS where OBJKL_KOOD = 'D2'")),
        QStringList { QStringLiteral("0") });
}

TEST_F(CompanyCodes, MarkingASecondDefaultActivityRereadsTheListAsTheDatabaseLeftIt)
{
    reopen(QStringLiteral("DEF"));
    auto list = make<TfmFirTegevusalad>(nullptr, &dm->trBaasAndmed, true, 0);
    // Columns 0 and 2 give the code and the default mark, so "T1:1" means that T1 is the default
    // at the start.
    EXPECT_EQ(shown(*list, { 0, 2 }), (QStringList { QStringLiteral("T1:1"), QStringLiteral("T2:0") }));

    // The change button works on the current row, so the list is moved to T2 first; a failed move
    // would edit the wrong activity.
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("TEGEVUSALA_KOOD"), QStringLiteral("T2")));
    expectModal<TfmFirTegevusala>([](TfmFirTegevusala &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tegevusala klassifikaato"));
        // A failed ASSERT inside the handler leaves only the handler and not the whole test.
        ASSERT_NE(f.cbKasutaVaikimisi, nullptr);
        EXPECT_EQ(f.cbKasutaVaikimisi->text(), QStringLiteral("Kasuta vaikimisi"));
        EXPECT_FALSE(f.cbKasutaVaikimisi->isChecked());
        // A click toggles the box as a user would. It was checked to be unticked just before, so
        // it ends up ticked.
        f.cbKasutaVaikimisi->click();
        f.btOk->click();
    });
    list->btMuuda->click();
    // Only T2 was edited, yet T1 must also show 0. A list that refreshed just the edited row would
    // still show "T1:1", with two defaults on screen.
    EXPECT_EQ(shown(*list, { 0, 2 }), (QStringList { QStringLiteral("T1:0"), QStringLiteral("T2:1") }));
    // Reading the list again must not lose the place: it stands on the edited activity and not on
    // the first row.
    EXPECT_EQ(current(*list), QStringLiteral("T2"));
    EXPECT_EQ(
        committed(QStringLiteral("select TEGEVUSALA_KOOD, KASUTA_VAIKIMISI from TEGEVUSALAD order by 1")),
        (QStringList { QStringLiteral("T1:0"), QStringLiteral("T2:1") }));
    // The default activity lookup must see the change too, and not an answer from before the edit.
    EXPECT_EQ(dm->Finance->GetDefaultActivityCode(), QStringLiteral("T2"));

    // A new EMTAK code whose box was left alone is not the default: 0, not empty.
    auto emtak = make<TfmFirEMTAKID>(nullptr, &dm->trBaasAndmed, true, 0);
    expectModal<TfmFirEMTAK>([](TfmFirEMTAK &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("EMTAK"));
        f.edKood->setText(QStringLiteral("E3"));
        f.edNimi->setText(QStringLiteral("Elekter"));
        f.btOk->click();
    });
    emtak->btLias->click();
    // The form never touched the box, so this checks the value saved for an untouched mark: a
    // stored 0 and not null, which would read as empty.
    EXPECT_EQ(committed(QStringLiteral("select KASUTA_VAIKIMISI from EMTAKID where EMTAK_KOOD = 'E3'")),
        QStringList { QStringLiteral("0") });
}

// --- state-accounting lists ---------------------------------------------------------------------

TEST_F(CompanyCodes, StateAccountingListsFindTheExactTrimmedCodeAndOnlyChoose)
{
    // Three of the lists are made without a transaction and the partner list is given one, so both
    // ways of construction are covered.
    auto sources = make<TfmRRmtpAllikad>(nullptr);
    auto activities = make<TfmRRmtpTegAlad>(nullptr);
    auto cashFlow = make<TfmRRmtpRvKoodid>(nullptr);
    // Declared before the partner list so that it is destroyed after it; the list holds a pointer
    // to this transaction.
    db::Transaction own(&dm->dbFirma);
    auto partners = make<TfmRRmtpTehPartnerid>(nullptr, &own, 0);
    EXPECT_EQ(sources->windowTitle(), QStringLiteral("Riigi rmtp allikad"));
    EXPECT_EQ(activities->windowTitle(), QStringLiteral("Riigi rmtp tegevusalad"));
    EXPECT_EQ(cashFlow->windowTitle(), QStringLiteral("Riigi rmtp rahavoo koodid"));
    EXPECT_EQ(partners->windowTitle(), QStringLiteral("Riigi rmtp tehingupartnerid"));
    // The addresses are compared: the source list falls back to the shared state-accounting
    // transaction, while the partner list must use the very object it was given.
    EXPECT_EQ(sources->GetTransaction(), &dm->Finance->trRRmtpFir);
    EXPECT_EQ(partners->GetTransaction(), &own);
    for (TfmRRmtpListBaas *list :
        { static_cast<TfmRRmtpListBaas *>(sources.get()), static_cast<TfmRRmtpListBaas *>(activities.get()),
            static_cast<TfmRRmtpListBaas *>(cashFlow.get()),
            static_cast<TfmRRmtpListBaas *>(partners.get()) }) {
        // The editing buttons are hidden even on the partner list, which was made with read-only
        // level 0, so the level does not bring them back.
        for (QPushButton *b : { list->btLias, list->btMuuda, list->btKustuta })
            EXPECT_TRUE(b->isHidden()) << list->windowTitle().toStdString();
        EXPECT_FALSE(list->btPrint->isHidden());
        EXPECT_FALSE(list->btEkspordi->isHidden());
    }

    // The code must match whole and in case: " A10 " is trimmed and finds A10 alone, while "A" and
    // "a10" find nothing. The name is trimmed and matches a part, so " eelarve " finds A10, and
    // blanks alone filter nothing and give both sources. With both edits empty, the four partners
    // appear.
    const struct {
        TfmRRmtpListBaas *list;
        const char *code, *name;
        QStringList expected;
    } cases[] = {
        { sources.get(), " A10 ", "", { QStringLiteral("A10") } },
        { sources.get(), "A", "", {} },
        { sources.get(), "a10", "", {} },
        { sources.get(), "", " eelarve ", { QStringLiteral("A10") } },
        { sources.get(), "", "   ", { QStringLiteral("A10"), QStringLiteral("A100") } },
        { activities.get(), "G1", "", { QStringLiteral("G1") } },
        { cashFlow.get(), "", "toe", { QStringLiteral("K1") } },
        { partners.get(), "", "",
            { QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4") } },
    };
    for (const auto &c : cases) {
        c.list->edKood->setText(QString::fromUtf8(c.code));
        c.list->edNimi->setText(QString::fromUtf8(c.name));
        c.list->btOtsi->click();
        EXPECT_EQ(shown(*c.list, { 0 }), c.expected) << c.list->windowTitle().toStdString() << " " << c.code;
    }

    // Only valid partners: no end date, or an end date of today or later.
    EXPECT_EQ(partners->cbAinultKehtivad->text(), QStringLiteral("Ainult kehtivad"));
    EXPECT_EQ(partners->cbAinultKehtivad->toolTip(), QStringLiteral("Näita ainult kehtivaid"));
    // The box is ticked before the search that applies it. Of the four partners found above, P2 is
    // the one that drops out.
    partners->cbAinultKehtivad->setChecked(true);
    partners->btOtsi->click();
    EXPECT_EQ(shown(*partners, { 0 }),
        (QStringList { QStringLiteral("P1"), QStringLiteral("P3"), QStringLiteral("P4") }));
    partners->btPuhasta->click();
    // Clearing the search resets this filter as well as the texts, so the next search is not
    // narrowed by a forgotten tick.
    EXPECT_FALSE(partners->cbAinultKehtivad->isChecked());

    sources->edKood->setText(QStringLiteral("A100"));
    // The last source case left blanks in the name edit; they are removed so that only the code is
    // searched.
    sources->edNimi->clear();
    sources->btOtsi->click();
    sources->btOk->click();
    // A100 is returned and not A10, which shares its beginning, because codes here are matched
    // whole.
    EXPECT_EQ(sources->ResultCode, QStringLiteral("A100"));
    EXPECT_EQ(sources->ResultName, QStringLiteral("Muu allikas"));
}
