/*
 * Drives the contract list and its editor through their own widgets, then checks the list's
 * dataset and grid, the boxes shown and the stored rows. A test makes a list through the fixture,
 * fills the search edits, presses btOtsi and compares the LEPING_ID column. Editors and message
 * boxes are modal, so the answer or script for one is queued on boxes before the click that opens
 * it. Two tests also install an editor factory in registers::Links(), and one opens LIIS before
 * making its list, where partner and reference come from other rows.
 */
#include "common/registers/contracts.h"
#include "common/registers/registerlinks.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "tests/common/registers/registerbanks/banksite.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include <memory>

namespace
{

class RegisterContracts : public RegisterBanksSuite
{
protected:
    std::unique_ptr<TfmLepingudList> contracts(bool listMode, int readOnly = 0)
    {
        return openList<TfmLepingudList>(listMode, readOnly);
    }
    // The ids keep the order of the rows, so a comparison checks the sorting as well as the
    // contents; the partner filter test depends on that.
    static QStringList ids(const TfmLepingudList &list)
    {
        return columnTexts(list, QStringLiteral("LEPING_ID"));
    }
    // Sets all four edits on each call, so that text left by an earlier search cannot narrow this
    // one: after a search by reference, search(list, "1") looks for the id alone.
    static void search(TfmLepingudList &list, const char *id, const char *name = "", const char *partner = "",
        const char *reference = "")
    {
        list.edID->setText(QString::fromUtf8(id));
        list.edNimi->setText(QString::fromUtf8(name));
        list.edPartNimi->setText(QString::fromUtf8(partner));
        list.edViiteNumber->setText(QString::fromUtf8(reference));
        list.btOtsi->click();
    }
    // Calls the grid's draw handler directly with a fresh option and reads the font the handler
    // left in it, so nothing has to be painted. The row counts from 0.
    static bool struckOut(const TfmLepingudList &list, int row)
    {
        QStyleOptionViewItem option;
        list.DBGrid1DrawColumnCell(option, list.DBGrid1Model->index(row, 0));
        return option.font.strikeOut();
    }
    // Moves the list to the contract.
    static void standOn(TfmLepingudList &list, int contract)
    {
        // ASSERT_TRUE returns from this helper alone: a contract that is not found marks the test
        // as failed, but the caller's next lines still run.
        ASSERT_TRUE(list.GetDataSet()->Locate(QStringLiteral("LEPING_ID"), contract)) << contract;
    }
};

// Fills the name in the contract editor and saves, or leaves it.
ui::ScriptedUiService::DialogScript editName(const QString &name, bool save, QString *shownName = nullptr)
{
    // The captures are copies, but shownName is a copied pointer, so the string it points to must
    // live until the dialog has run.
    return [=](QDialog &dialog) {
        auto &form = dynamic_cast<TfmLepinguAndmed &>(dialog);
        // Read before the name is replaced, so the caller gets the text the editor opened with.
        if (shownName) *shownName = form.DBEdit2->text();
        // A null name keeps the proposed text, while an empty string that is not null would clear
        // it.
        if (!name.isNull()) form.DBEdit2->setText(name);
        (save ? form.btOk : form.btCancel)->click();
    };
}

} // namespace

TEST_F(RegisterContracts, SearchesByIdNamePartnerAndReference)
{
    auto list = contracts(true);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Lepingud"));
    EXPECT_FALSE(list->edViiteNumber->isHidden());
    EXPECT_EQ(shownTitles(*list),
        (QStringList { QStringLiteral("ID"), QStringLiteral("Nimi"), QStringLiteral("PARTNER"),
            QStringLiteral("Viite nr"), QStringLiteral("Sõlmitud"), QStringLiteral("Lõpetatud") }));
    EXPECT_EQ(columnWidth(*list, QStringLiteral("NIMI")), 180);
    EXPECT_EQ(columnWidth(*list, QStringLiteral("VIITE_NR")), 62);

    // The blanks in " 3 " are ignored, and names and partners match by a part in either case:
    // "tam" finds contract 2. Filled edits must all hold, so id 1 with "hooldus" finds nothing. In
    // the last case the quotes are part of the text sought; if they ended it, the condition would
    // be true for each row.
    const struct {
        const char *id, *name, *partner, *reference;
        QStringList expected;
    } cases[] = {
        { "2", "", "", "", { "2" } },
        { " 3 ", "", "", "", { "3" } },
        { "", "LEPING", "", "", { "1", "2", "3" } },
        { "", "rendi", "", "", { "1" } },
        { "", "", "tam", "", { "2" } },
        { "", "", "", "111", { "1" } },
        { "", "", "", "11", {} }, // the reference matches whole
        { "1", "hooldus", "", "", {} },
        { "", "x' or '1'='1", "", "", {} },
    };
    for (const auto &c : cases) {
        search(*list, c.id, c.name, c.partner, c.reference);
        EXPECT_EQ(ids(*list), c.expected) << c.id << '/' << c.name << '/' << c.partner << '/' << c.reference;
    }
    search(*list, "1");
    EXPECT_EQ(columnTexts(*list, QStringLiteral("PART_NIMI")), QStringList { QStringLiteral("Kask") });
    EXPECT_EQ(columnTexts(*list, QStringLiteral("SOLMITUD")), QStringList { QStringLiteral("02.01.2023") });
}

TEST_F(RegisterContracts, AnIdThatIsNoWholeNumberFailsTheSearch)
{
    auto list = contracts(false);
    // Both texts begin with a 1, so a conversion that stopped at the first wrong character would
    // quietly find contract 1.
    for (const char *typed : { "1a", "1 or 1=1" }) {
        boxes->answer(ui::mrOk);
        search(*list, typed);
        EXPECT_EQ(boxes->last().title, QStringLiteral("Lepingud")) << typed;
        EXPECT_EQ(boxes->last().kind, ui::mtError) << typed;
    }
}

TEST_F(RegisterContracts, PartnerFilterOffersThePartnersAndUnboundContracts)
{
    auto list = contracts(false);
    // Set before the search, which applies it: contract 2 belongs to another partner and is
    // missing from the rows below.
    list->PartnerFilter = 1;
    search(*list, "");
    // The partner's own contracts first.
    EXPECT_EQ(ids(*list),
        (QStringList { QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5") }));

    // A contract of no partner is chosen, and the finder learns partner 0.
    standOn(*list, 3);
    list->btOk->click();
    EXPECT_EQ(list->result(), ui::mrOk);
    EXPECT_EQ(list->ResultCode, QStringLiteral("3"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Üldleping"));
    // PartnerFilter is read back after the choice: it went in as 1 and comes out as 0 because
    // contract 3 has no partner.
    EXPECT_EQ(list->PartnerFilter, 0);

    // The partner's own contract keeps the partner.
    list = contracts(false);
    list->PartnerFilter = 1;
    search(*list, "1");
    list->btOk->click();
    EXPECT_EQ(list->ResultCode, QStringLiteral("1"));
    EXPECT_EQ(list->PartnerFilter, 1);

    // Another partner's contract is refused and the list stays open.
    list = contracts(false);
    // The search runs while no filter is set, which brings contract 2 into the list. The later
    // filter does not remove it, so the refusal has to come from the check made on choosing.
    search(*list, "2");
    list->PartnerFilter = 1;
    boxes->answer(ui::mrOk);
    list->btOk->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Ei ole sobiv leping"));
    EXPECT_EQ(list->result(), 0);
    EXPECT_TRUE(list->ResultCode.isEmpty());
    EXPECT_EQ(list->PartnerFilter, 1);
}

TEST_F(RegisterContracts, RegisterAddsWithTheSearchedNameEditsAndDeletes)
{
    auto list = contracts(true);
    // The name must be unknown so far: it becomes the editor's proposal, and the lookup by name
    // further down must meet one row.
    search(*list, "", "Uus rent");
    ASSERT_TRUE(ids(*list).isEmpty());

    QString shown;
    // The null name leaves the proposal as it is, so the stored name is the one typed into the
    // search.
    boxes->answerModal(editName(QString(), true, &shown));
    list->btLias->click();
    EXPECT_EQ(boxes->last().dialogClass, QStringLiteral("TfmLepinguAndmed"));
    EXPECT_EQ(boxes->last().title, QStringLiteral("Leping"));
    EXPECT_EQ(shown, QStringLiteral("Uus rent"));
    const int id = value(QStringLiteral("select LEPING_ID from LEPING where NIMI = 'Uus rent'")).toInt();
    EXPECT_GE(id, 100);
    // The stored row is read back with the list's columns.
    EXPECT_EQ(list->GetDataSet()->FieldByName(QStringLiteral("LEPING_ID"))->AsInteger(), id);

    boxes->answerModal(editName(QStringLiteral("Uus rent 2"), true));
    // Works on the current row, which the check above has shown to be the new contract.
    list->btMuuda->click();
    EXPECT_EQ(value(QStringLiteral("select NIMI from LEPING where LEPING_ID = %1").arg(id)).toString(),
        QStringLiteral("Uus rent 2"));

    // Leaving the editor changes nothing.
    boxes->answerModal(editName(QStringLiteral("Ei"), false));
    list->btMuuda->click();
    EXPECT_EQ(value(QStringLiteral("select NIMI from LEPING where LEPING_ID = %1").arg(id)).toString(),
        QStringLiteral("Uus rent 2"));

    boxes->answer(ui::mrYes);
    list->btKustuta->click();
    EXPECT_FALSE(value(QStringLiteral("select 1 from LEPING where LEPING_ID = %1").arg(id)).isValid());

    auto readOnly = contracts(true, 1);
    for (QPushButton *b : { readOnly->btLias, readOnly->btKustuta, readOnly->btMuuda })
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
}

TEST_F(RegisterContracts, TheWarehouseEditorGetsTheReplacementFlagAndGoesAfterUse)
{
    bool flagSeen = false;
    QPointer<QDialog> made;
    registers::Links().LepinguAndmedLadu = [&](QWidget *owner, bool replacingPartner) {
        flagSeen = replacingPartner;
        // The dialog is deleted by the code under test, and QPointer turns null when that happens,
        // which makes the deletion visible without touching freed memory.
        made = new TfmLepinguAndmed(owner);
        return made.data();
    };
    auto list = contracts(true);
    list->ReplacingPartner = true;
    search(*list, "", " Laoleping ");

    QString shown;
    boxes->answerModal(editName(QString(), false, &shown));
    list->btLias->click();
    EXPECT_TRUE(flagSeen);
    EXPECT_EQ(shown, QStringLiteral("Laoleping"));
    // The list itself is still alive here, so the editor was deleted after use and not merely
    // along with its owner.
    EXPECT_TRUE(made.isNull());
    EXPECT_FALSE(value(QStringLiteral("select 1 from LEPING where NIMI = 'Laoleping'")).isValid());
}

TEST_F(RegisterContracts, LeasingContractsShowTheirLeasingRowAndStrikeOutTheCancelled)
{
    open(QStringLiteral("LIIS"));
    bool warehouseEditorAsked = false;
    // Installed to show that it is not asked: in LIIS the change button must open the plain editor
    // even when a factory exists.
    registers::Links().LepinguAndmedLadu = [&](QWidget *owner, bool) {
        warehouseEditorAsked = true;
        return new TfmLepinguAndmed(owner);
    };
    auto list = contracts(true);
    search(*list, "");
    EXPECT_EQ(ids(*list),
        (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5") }));
    // Partner and reference come from the leasing row; a row in a state the
    // list leaves out shows neither.
    EXPECT_EQ(columnTexts(*list, QStringLiteral("PART_NIMI")),
        (QStringList {
            QStringLiteral("Tamm"), QStringLiteral("Tamm"), QString(), QStringLiteral("Kask"), QString() }));
    EXPECT_EQ(columnTexts(*list, QStringLiteral("VIITE_NR")),
        (QStringList {
            QStringLiteral("L1"), QStringLiteral("L2"), QString(), QStringLiteral("L4"), QString() }));
    EXPECT_EQ(columnTexts(*list, QStringLiteral("SOLMITUD")).first(), QStringLiteral("01.03.2024"));
    EXPECT_EQ(columnTexts(*list, QStringLiteral("LOPETATUD")).at(1), QStringLiteral("30.06.2024"));
    EXPECT_FALSE(shownTitles(*list).contains(QStringLiteral("STATE")));
    // Row 1 is contract 2, the one whose end date 30.06.2024 was checked above.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(struckOut(*list, row), row == 1) << row;

    // L3 is not among the references shown above, and searching for it finds nothing either.
    search(*list, "", "", "", "L3");
    EXPECT_TRUE(ids(*list).isEmpty());
    // The partner searched is the leasing row's: Kask is on contract 4 here, though on contract 1
    // in the first test.
    search(*list, "", "", "kask");
    EXPECT_EQ(ids(*list), QStringList { QStringLiteral("4") });

    // Only the name is ours: the plain editor, whatever is installed.
    search(*list, "1");
    boxes->answerModal(editName(QStringLiteral("Rendileping 2024"), true));
    list->btMuuda->click();
    EXPECT_FALSE(warehouseEditorAsked);
    EXPECT_EQ(value(QStringLiteral("select NIMI from LEPING where LEPING_ID = 1")).toString(),
        QStringLiteral("Rendileping 2024"));
    // Saving the name has left the contract's reference alone.
    EXPECT_EQ(value(QStringLiteral("select VIITE_NR from LEPING_ISE where LEPING_ID = 1")).toString(),
        QStringLiteral("L1"));
}

// Counterpart of the leasing test: the same draw handler must leave the font unstruck in the
// company the fixture opens by itself.
TEST_F(RegisterContracts, WithoutLeasingDataNothingIsStruckOut)
{
    auto list = contracts(true);
    search(*list, "");
    for (int row = 0; row < list->GetDataSet()->RecordCount(); ++row)
        EXPECT_FALSE(struckOut(*list, row)) << row;
}
