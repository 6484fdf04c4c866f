/*
 * Clicks the add, change, delete and sub-account buttons of the partner list and checks what
 * reaches the database. The fixture seeds three sub-accounts and plays the user at the partner
 * card through fillCard, which notes the values the list filled in and then writes cardName and
 * cardReference into the record. A test sets these members and queues its answers to message boxes
 * and dialogs before it clicks, because the click runs the whole flow. Afterwards the committed
 * counts tell what was saved and the pending ones what still lies in the shared transaction.
 */
#include "tests/common/registers/partnerregister/registersite.h"

#include "common/dbcore/maindata.h"
#include "common/masterdata/partners.h"
#include "common/registers/partnerlist.h"
#include "common/registers/subaccountname.h"
#include "common/registers/subaccounts.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QLineEdit>
#include <QPushButton>

namespace
{

// Sub-account 1 on 2110 makes it the partners' default account; 7 and 8 are
// free sub-accounts of the group.
class PartnerChanges : public PartnerRegisterSuite
{
protected:
    void SetUp() override
    {
        PartnerRegisterSuite::SetUp();
        // A fatal failure in the base SetUp ends just that function, so without this check the
        // seeding would go on with a site that was not set up.
        if (HasFatalFailure()) return;
        // The seeds set the numbers the tests expect. Numbering runs over the group and not per
        // account: 8 on 2210 is the highest, so a new sub-account gets 9 even on 2110, where the
        // highest is 7. Another seed would change that 9 and the row count of 3 in the tests
        // below.
        addSubAccount("2110", 1, QStringLiteral("Vana"));
        addSubAccount("2110", 7, QStringLiteral("Vaba seitse"));
        addSubAccount("2210", 8, QStringLiteral("Vaba kaheksa"));
        fillCard = [this](db::DataSet &partner) {
            seenName = partner.FieldByName(QStringLiteral("NIMI"))->AsString();
            seenRegNr = partner.FieldByName(QStringLiteral("REGNR"))->AsString();
            // A record that is already being added or edited is left in its state; Edit() is
            // called just for one that is not, so one callback serves both add and change.
            if (!partner.Editing()) partner.Edit();
            partner.FieldByName(QStringLiteral("NIMI"))->setAsString(cardName);
            // The form is AS whatever the partner had before, so a sub-account named after the
            // partner ends in AS: Uus gives Uus AS, and Mets OÜ changed to Mets ja Puu gives Mets
            // ja Puu AS.
            partner.FieldByName(QStringLiteral("OMVORM"))->setAsString(QStringLiteral("AS"));
            partner.FieldByName(QStringLiteral("ISIKU_TYYP"))->setAsInteger(0);
            partner.FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(QStringLiteral("EE"));
            partner.FieldByName(QStringLiteral("VIITENUMBER"))->setAsString(cardReference);
        };
    }

    // The partner the last add made (0 when none was committed).
    int newPartner() const { return value(QStringLiteral("select max(PART_ID) from PARTNER")).toInt(); }
    // -1 stands for no link in group 1, so it cannot be taken for a sub-account number.
    int committedLink(int partnerId) const
    {
        const QVariant v
            = value(QStringLiteral("select ALLKONTO_NR from PART_AK_VAST where AKG_ID = 1 and PART_ID = %1")
                        .arg(partnerId));
        return v.isNull() ? -1 : v.toInt();
    }
    // Nothing of a failed add is committed or left in the shared transaction.
    void expectNoTrace()
    {
        // Zero rows are expected, so this suits tests that start without partners. Both places
        // matter: a row missing from the committed data may still wait in the shared transaction
        // and be saved by the next commit.
        for (const char *table : { "PARTNER", "PART_AK_VAST", "ARVE" }) {
            EXPECT_EQ(committedCount(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))), 0)
                << table;
            EXPECT_EQ(pendingCount(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))), 0)
                << table;
        }
        EXPECT_EQ(pendingCount(QStringLiteral("select count(*) from ALLKONTOD")), 3);
    }

    // The sub-account list of the choice, driven as the user would: its
    // search cleared, the sub-account found and OK pressed.
    static ui::ScriptedUiService::DialogScript choose(int subAccount)
    {
        return [subAccount](QDialog &d) {
            auto &list = dynamic_cast<TfmAllkontoList &>(d);
            // Text left in the search fields would narrow the search and could keep the wanted
            // sub-account out of the rows Locate looks through.
            list.edNimi->clear();
            list.edNr->clear();
            list.btOtsi->click();
            // On failure ASSERT_TRUE leaves this lambda and not the test; OK is then not pressed
            // on a wrong row.
            ASSERT_TRUE(list.GetDataSet()->Locate(QStringLiteral("ALLKONTO_NR"), subAccount));
            list.btOk->click();
        };
    }

    QString cardName = QStringLiteral("Uus");
    QString cardReference;
    QString seenName, seenRegNr;
};

TEST_F(PartnerChanges, ANewPartnerGetsItsSubAccountLinkAndReferenceInOneCommit)
{
    cardReference = QStringLiteral("12345");
    TfmPartneridList *list = registerList();
    list->edNimi->setText(QStringLiteral("  Uus  "));
    list->btLias->click();

    EXPECT_EQ(seenName, QStringLiteral("Uus")); // the typed name, trimmed
    const int id = newPartner();
    ASSERT_GT(id, 0);
    EXPECT_EQ(committedLink(id), 9); // the next number of the whole group
    EXPECT_EQ(value(QStringLiteral(
                        "select ALLKONTO_NIMI from ALLKONTOD where KONTO_NR = '2110' and ALLKONTO_NR = 9"))
                  .toString(),
        QStringLiteral("Uus AS"));
    const QList<QVariantList> refs
        = rows(QStringLiteral("select KLIENDI_VIIDE, AKG_ID, ALLKONTO_NR, PART_ID from ARVE"));
    ASSERT_EQ(refs.size(), 1);
    EXPECT_EQ(refs[0][0].toString(), QStringLiteral("12345"));
    EXPECT_EQ(refs[0][1].toInt(), 1);
    EXPECT_EQ(refs[0][2].toInt(), 9);
    EXPECT_EQ(refs[0][3].toInt(), id);
    EXPECT_EQ(list->dsPartner.FieldByName(QStringLiteral("PART_ID"))->AsInteger(), id);
    EXPECT_FALSE(list->dsPartner.Editing());
}

// PartnerAccountNr takes the place of the default account 2110. The new number is still 9, one
// above the 8 already on 2210.
TEST_F(PartnerChanges, TheOpenersAccountTakesTheSubAccountAndNoReferenceWithoutANumber)
{
    TfmPartneridList *list = registerList();
    list->PartnerAccountNr = QStringLiteral("2210");
    list->btLias->click();
    const int id = newPartner();
    EXPECT_EQ(committedLink(id), 9);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from ALLKONTOD where KONTO_NR = '2210' and "
                                            "ALLKONTO_NR = 9 and ALLKONTO_NIMI = 'Uus AS'")),
        1);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from ARVE")), 0);
}

// The typed name wins: with Mets and 10000002 the card gets the name and no number. Without a name
// the number is passed on if it is digits alone, so EE10000002 gives an empty card.
TEST_F(PartnerChanges, ANewPartnerTakesTheTypedNameElseTypedDigitsOfTheRegistrationNumber)
{
    struct Case {
        const char *name, *regNr, *expectedName, *expectedRegNr;
    } cases[] = {
        { "Mets", "10000002", "Mets", "" },
        { "", "10000002", "", "10000002" },
        { "", "EE10000002", "", "" },
    };
    // The card is cancelled, yet fillCard still runs first, so seenName and seenRegNr hold what
    // each card was opened with.
    cardAnswer = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.regNr);
        TfmPartneridList *list = registerList();
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->edRegKmRegNr->setText(QString::fromUtf8(c.regNr));
        list->btLias->click();
        EXPECT_EQ(seenName, QString::fromUtf8(c.expectedName));
        EXPECT_EQ(seenRegNr, QString::fromUtf8(c.expectedRegNr));
        lists.clear();
    }
    // Each card was cancelled: nothing was added.
    EXPECT_EQ(cardShown, 3);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from PARTNER")), 0);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from ALLKONTOD")), 3);
}

TEST_F(PartnerChanges, ASubAccountThatCannotBeMadeLeavesNoPartnerAndNoLink)
{
    TfmPartneridList *list = registerList();
    list->PartnerAccountNr = QStringLiteral("9999");
    (*boxes)->answer(ui::mrOk);
    list->btLias->click();
    ASSERT_EQ((*boxes)->messages().size(), 1u);
    EXPECT_EQ((*boxes)->last().title, QStringLiteral("Viga"));
    EXPECT_EQ((*boxes)->last().text, QStringLiteral("Tundmatu konto"));
    expectNoTrace();
    EXPECT_TRUE(list->dsPartner.IsEmpty());
    EXPECT_FALSE(list->dsPartner.Editing());
}

// The refusal comes at the ARVE row, when the partner and its sub-account are already in the
// transaction. Rolling back the whole transaction would also remove the other window's group, and
// committing would save it unasked; the add must undo just its own rows.
TEST_F(PartnerChanges, ARefusedReferenceTakesBackThePartnerAndItsSubAccountButNotOtherWork)
{
    // Another window's work, pending in the shared transaction.
    pendingSql(QStringLiteral("INSERT INTO PART_GRUPP (PART_G_KOOD, PART_G_NIMI) VALUES ('OOTEL', 'Ootel')"));
    cardReference = QStringLiteral("KEELATUD");
    TfmPartneridList *list = registerList();
    (*boxes)->answer(ui::mrOk);
    list->btLias->click();
    ASSERT_EQ((*boxes)->messages().size(), 1u);
    EXPECT_TRUE((*boxes)->last().text.contains(QStringLiteral("Viide on keelatud")))
        << (*boxes)->last().text.toStdString();
    expectNoTrace();
    EXPECT_TRUE(list->dsPartner.IsEmpty());
    EXPECT_EQ(pendingCount(QStringLiteral("select count(*) from PART_GRUPP where PART_G_KOOD = 'OOTEL'")), 1);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from PART_GRUPP")), 0);
    pendingSql(QStringLiteral("DELETE FROM PART_GRUPP"));
}

// Cancelling the choice does not end the add: the same list comes back until a sub-account is
// picked. Two cancels and one choice of 7 make three dialogs.
TEST_F(PartnerChanges, TheInteractiveChoiceIsOfferedAgainUntilASubAccountIsChosen)
{
    TfmPartneridList *list = registerList();
    list->InteractiveSubAccount = true;
    (*boxes)->answerModal(ui::mrCancel).answerModal(ui::mrCancel).answerModal(choose(7));
    list->btLias->click();
    const int id = newPartner();
    ASSERT_GT(id, 0);
    EXPECT_EQ(committedLink(id), 7);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from ALLKONTOD")), 3); // none made
    int choices = 0;
    for (const auto &shown : (*boxes)->shown())
        if (shown.dialogClass == QLatin1String("TfmAllkontoList")) ++choices;
    EXPECT_EQ(choices, 3);
}

TEST_F(PartnerChanges, ASubAccountAddedInTheChoiceDoesNotKeepAPartnerWhoseReferenceFailed)
{
    // Adding a sub-account in the choice list commits the shared
    // transaction with the new partner in it; the failure after that must
    // still leave no partner behind.
    cardReference = QStringLiteral("KEELATUD");
    TfmPartneridList *list = registerList();
    list->InteractiveSubAccount = true;
    (*boxes)
        ->answerModal([](QDialog &d) {
            // The two scripts are nested: btLias opens the name dialog, which takes the next
            // queued answer, and control returns here when it closes. The queue therefore follows
            // the order in which the dialogs open.
            auto &choice = dynamic_cast<TfmAllkontoList &>(d);
            choice.btLias->click();
            ASSERT_FALSE(choice.GetDataSet()->IsEmpty());
            choice.btOk->click();
        })
        .answerModal([](QDialog &d) {
            auto &name = dynamic_cast<TfmAllkontoNimi &>(d);
            EXPECT_EQ(name.edNimi->text(), QStringLiteral("Uus AS")); // the partner's name is proposed
            name.btOk->click();
        })
        .answer(ui::mrOk);
    list->btLias->click();
    EXPECT_TRUE((*boxes)->last().text.contains(QStringLiteral("Viide on keelatud")));
    // expectNoTrace() would not fit: it expects three sub-accounts, while here one more was added
    // and committed by the choice list itself.
    for (const char *table : { "PARTNER", "PART_AK_VAST", "ARVE" })
        EXPECT_EQ(pendingCount(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))), 0)
            << table;
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from PARTNER")), 0);
    EXPECT_TRUE(list->dsPartner.IsEmpty());
}

// The partner has no link at first, so the change makes sub-account 9 and names it after the new
// name from the card, not the old Mets.
TEST_F(PartnerChanges, AChangedPartnerWithoutASubAccountGetsOneAndIsAnnounced)
{
    addPartner(QStringLiteral("PART_ID, NIMI, OMVORM, ISIKU_TYYP"), QStringLiteral("2001, 'Mets', 'OÜ', 0"));
    QStringList heard;
    md->Partners->AddPartnerChangeListener(
        [&heard](int kind, const QString &key) { heard << QString::number(kind) + QLatin1Char(':') + key; });
    cardName = QStringLiteral("Mets ja Puu");
    TfmPartneridList *list = registerList();
    list->btMuuda->click();
    EXPECT_EQ(committedLink(2001), 9);
    EXPECT_EQ(value(QStringLiteral("select ALLKONTO_NIMI from ALLKONTOD where ALLKONTO_NR = 9")).toString(),
        QStringLiteral("Mets ja Puu AS"));
    EXPECT_EQ(heard, QStringList { QStringLiteral("14:2001") });

    // Cancelled: nothing changes, nobody is told.
    cardAnswer = false;
    cardName = QStringLiteral("Muu");
    list->btMuuda->click();
    EXPECT_EQ(value(QStringLiteral("select NIMI from PARTNER where PART_ID = 2001")).toString(),
        QStringLiteral("Mets ja Puu"));
    EXPECT_EQ(heard.size(), 1);
}

// A reference is made when the new number is not empty and differs from the old one: A1 to C3
// gives one, A1 to A1 and A1 to nothing give none. The sub-account is renamed in each case and
// keeps its number 7.
TEST_F(PartnerChanges, AChangedPartnersSubAccountFollowsItsNameAndANewReferenceNumberGetsItsReference)
{
    struct Case {
        const char *oldReference, *newReference;
        int references;
    } cases[] = {
        { "", "", 0 },
        { "A1", "A1", 0 },
        { "", "B2", 1 },
        { "A1", "", 0 },
        { "A1", "C3", 1 },
    };
    addPartner(QStringLiteral("PART_ID, NIMI, OMVORM, ISIKU_TYYP"), QStringLiteral("2001, 'Mets', 'OÜ', 0"));
    linkPartner(2001, 7);
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2")
                         .arg(QLatin1String(c.oldReference), QLatin1String(c.newReference))
                         .toStdString());
        // Removes the row of the case before, so the count below is of this change alone.
        companySql(QStringLiteral("DELETE FROM ARVE"));
        companySql(QStringLiteral("UPDATE PARTNER SET VIITENUMBER = %1 WHERE PART_ID = 2001")
                       .arg(*c.oldReference ? QStringLiteral("'%1'").arg(QLatin1String(c.oldReference))
                                            : QStringLiteral("NULL")));
        // The new number is part of the name, so the expected sub-account name differs from the
        // one before in each case. An empty number leaves a blank after Mets, and simplified()
        // below reduces the doubled blank to give Mets AS.
        cardName = QStringLiteral("Mets ") + QLatin1String(c.newReference);
        cardReference = QLatin1String(c.newReference);
        TfmPartneridList *list = registerList();
        list->btMuuda->click();
        EXPECT_EQ(
            value(QStringLiteral("select ALLKONTO_NIMI from ALLKONTOD where ALLKONTO_NR = 7")).toString(),
            (cardName + QStringLiteral(" AS")).simplified());
        EXPECT_EQ(
            committedCount(QStringLiteral("select count(*) from ARVE where ALLKONTO_NR = 7")), c.references);
        EXPECT_EQ(committedLink(2001), 7);
        lists.clear();
    }
}

// Unlike an add, a change is kept when the sub-account fails: the partner existed before, so the
// new name stays and just the link is missing, which committedLink() reports as -1.
TEST_F(PartnerChanges, AChangedPartnerKeepsItsChangeWhenItsSubAccountCannotBeMade)
{
    addPartner(QStringLiteral("PART_ID, NIMI, OMVORM, ISIKU_TYYP"), QStringLiteral("2001, 'Mets', 'OÜ', 0"));
    cardName = QStringLiteral("Mets ja Puu");
    TfmPartneridList *list = registerList();
    list->PartnerAccountNr = QStringLiteral("9999");
    (*boxes)->answer(ui::mrOk);
    list->btMuuda->click();
    EXPECT_EQ((*boxes)->last().text, QStringLiteral("Tundmatu konto"));
    EXPECT_EQ(value(QStringLiteral("select NIMI from PARTNER where PART_ID = 2001")).toString(),
        QStringLiteral("Mets ja Puu"));
    EXPECT_EQ(committedLink(2001), -1);
    EXPECT_EQ(pendingCount(QStringLiteral("select count(*) from PART_AK_VAST")), 0);
}

// With No the button must end there, and no choice list is queued for that click. With Yes the
// list opens and the link moves from 7 to 1.
TEST_F(PartnerChanges, TheSubAccountButtonAsksBeforeMovingALinkAndLinksTheChosenOne)
{
    addPartner(QStringLiteral("PART_ID, NIMI, OMVORM, ISIKU_TYYP"), QStringLiteral("2001, 'Mets', 'OÜ', 0"));
    linkPartner(2001, 7);
    TfmPartneridList *list = registerList();

    (*boxes)->answer(ui::mrNo);
    list->btAllkonto->click();
    const auto question = (*boxes)->last();
    EXPECT_EQ(question.title, QStringLiteral("Kinnita"));
    EXPECT_EQ(question.buttons, ui::mbYesNo);
    EXPECT_EQ(question.text,
        QStringLiteral("HOIATUS: kui Sa ei ole endas päris kindel, siis ära edasi tee!\n\n"
                       "Valitud partner on seotud allkontoga 7 : Vaba seitse\n\nKas soovid seda muuta?"));
    EXPECT_EQ(committedLink(2001), 7);

    (*boxes)->answer(ui::mrYes).answerModal(choose(1));
    list->btAllkonto->click();
    EXPECT_EQ(committedLink(2001), 1);
}

TEST_F(PartnerChanges, DeletingWithAReplacementShowsTheReplacingPartner)
{
    addPartner(QStringLiteral("PART_ID, NIMI, OMVORM, ISIKU_TYYP"), QStringLiteral("2001, 'Mets', 'OÜ', 0"));
    addPartner(QStringLiteral("PART_ID, NIMI, OMVORM, ISIKU_TYYP"), QStringLiteral("2002, 'Puu', 'AS', 0"));
    md->Partners->ChooseReplacingPartner
        = [](const QString &, db::Transaction &, bool) { return QStringLiteral("2002"); };
    TfmPartneridList *list = registerList();
    // The search is narrowed to the partner to be deleted, so 2002 can appear afterwards only if
    // the list changes its own search to the new code.
    list->edKood->setText(QStringLiteral("2001"));
    ASSERT_EQ(search(*list), QList<int> { 2001 });
    (*boxes)->answer(ui::mrYes).answer(ui::mrYes).answer(ui::mrOk);
    list->btKustuta->click();
    EXPECT_EQ(list->edKood->text(), QStringLiteral("2002"));
    EXPECT_EQ(list->dsPartner.FieldByName(QStringLiteral("PART_ID"))->AsInteger(), 2002);
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from PARTNER where PART_ID = 2001")), 0);
}

TEST_F(PartnerChanges, AReadOnlyListChangesNothing)
{
    TfmPartneridList *list = registerList(1);
    // isVisibleTo() asks whether the button would show if the list did; isVisible() would be false
    // for each child of a list that is not on screen and prove nothing.
    for (QPushButton *b : { list->btLias, list->btKustuta, list->btMuuda })
        EXPECT_FALSE(b->isVisibleTo(list)) << b->objectName().toStdString();
    EXPECT_FALSE(list->btAllkonto->isEnabled());
}

TEST_F(PartnerChanges, WithoutThePartnerCardNothingIsAdded)
{
    // With the link to the card cleared the add has nothing to open. It must say so and leave no
    // half-begun record behind in the list.
    registers::Links().PartnerEdit = nullptr;
    TfmPartneridList *list = registerList();
    (*boxes)->answer(ui::mrOk);
    list->btLias->click();
    EXPECT_EQ((*boxes)->last().text, QStringLiteral("Partneri kaart ei ole saadaval"));
    EXPECT_FALSE(list->dsPartner.Editing());
    EXPECT_TRUE(list->dsPartner.IsEmpty());
}

} // namespace
