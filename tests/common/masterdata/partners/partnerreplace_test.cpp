/*
 * Checks deleting a partner, with or without another taking its place, while unrelated work waits
 * in the shared transaction. Answers to the message boxes are queued beforehand,
 * ReplaceOrDeletePartner is run, and the result is read both from the open set and as committed
 * data. Success must commit the partner's own change and nothing else, and refusal or cancelling
 * must leave everything as it was. The last test calls the replacement procedure directly, to show
 * who ends the transaction it runs in.
 */
#include "tests/common/masterdata/partners/partnerssite.h"

#include "platform/db/field.h"

namespace
{

// Two partners, Mets OÜ (2001) and Puu AS (2002), in the open partner set on
// Mets; another window has a new partner group posted but not committed in
// the shared transaction.
class PartnerReplacement : public PartnersSuite
{
protected:
    void SetUp() override
    {
        PartnersSuite::SetUp();
        if (HasFatalFailure()) return;
        // Both partners must exist before the set is opened below, or the set would not hold them.
        addPartner(
            QStringLiteral("PART_ID, NIMI, OMVORM, ISIKU_TYYP"), QStringLiteral("2001, 'Mets', 'OÜ', 0"));
        addPartner(
            QStringLiteral("PART_ID, NIMI, OMVORM, ISIKU_TYYP"), QStringLiteral("2002, 'Puu', 'AS', 0"));
        // Stands for the chooser window: it notes the title and returns the text in chosen,
        // ignoring the transaction and the flag.
        partners->ChooseReplacingPartner = [this](const QString &title, db::Transaction &, bool) {
            chooserTitles << title;
            return chosen;
        };

        // This row has to stay posted and uncommitted to the end of the test, because
        // expectOtherWorkPending looks for it.
        db::Query &groups = partners->quPartGrupp;
        groups.Open();
        groups.Append();
        field(groups, "PART_G_KOOD").setAsString(QStringLiteral("OOTEL"));
        groups.Post();

        set().Open();
        ASSERT_TRUE(set().Locate(QStringLiteral("PART_ID"), 2001));
    }

    db::Query &set() const { return partners->quPartner; }

    // Returns the id of the deleted partner, or 0 when nothing was deleted. The replacing id is
    // set to -1 first, so a 0 found afterwards was written by the call.
    int replaceOrDelete(bool contactMode = false)
    {
        replacing = -1;
        return partners->ReplaceOrDeletePartner(set(), dm->trBaasAndmed, contactMode, replacing);
    }

    // Links the partner to a sub-account of the partners' account.
    static void giveSubAccount(int partnerId, int subAccount, const char *name)
    {
        // The sub-account goes in before the link that names its number; clean-up has to delete
        // them the other way round.
        companySql(QStringLiteral(
            "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', %1, '%2')")
                       .arg(subAccount)
                       .arg(QLatin1String(name)));
        companySql(
            QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (%1, 1, %2)")
                .arg(partnerId)
                .arg(subAccount));
    }

    // Nothing of the other window's work was committed, and it is still
    // there for it to finish.
    void expectOtherWorkPending()
    {
        // The two reads together prove the state: no group is visible as committed, yet OOTEL is
        // still found inside the open transaction. A commit would break the first, a rollback the
        // second.
        EXPECT_EQ(committedValue(QStringLiteral("select count(*) from PART_GRUPP")).toInt(), 0);
        EXPECT_TRUE(dm->trBaasAndmed.Active());
        EXPECT_EQ(pendingValue(QStringLiteral("select count(*) from PART_GRUPP where PART_G_KOOD = 'OOTEL'"))
                      .toInt(),
            1);
    }

    bool committedPartner(int id) const
    {
        return committedValue(QStringLiteral("select count(*) from PARTNER where PART_ID = %1").arg(id))
                   .toInt()
            == 1;
    }

    QString chosen;
    QStringList chooserTitles;
    int replacing = -1;
};

} // namespace

TEST_F(PartnerReplacement, DeletingAPartnerCommitsTheDeletionAlone)
{
    (*boxes)->answer(ui::mrYes).answer(ui::mrNo);
    EXPECT_EQ(replaceOrDelete(), 2001);
    // 0 means the partner was deleted without a replacement.
    EXPECT_EQ(replacing, 0);

    const auto shown = (*boxes)->messages();
    // Stops the test before the entries are indexed.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Kinnita"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Kas soovite partnerit 'Mets OÜ' kustutada?"));
    // The default buttons are the harmless ones, No here and Cancel below, so a hasty Enter
    // deletes nothing.
    EXPECT_EQ(shown[0].defaultButton, ui::mbNo);
    EXPECT_EQ(shown[1].title, QStringLiteral("Partneri kustutamine"));
    EXPECT_EQ(shown[1].text,
        QStringLiteral("Kas soovite valida asendava partneri (asendab kustutatava partneri igal pool)?"));
    EXPECT_EQ(shown[1].buttons, ui::mbYesNoCancel);
    EXPECT_EQ(shown[1].defaultButton, ui::mbCancel);

    EXPECT_FALSE(committedPartner(2001));
    EXPECT_TRUE(committedPartner(2002));
    // The open set must have lost the row as well, not just the database.
    EXPECT_FALSE(set().Locate(QStringLiteral("PART_ID"), 2001));
    EXPECT_TRUE(set().Locate(QStringLiteral("PART_ID"), 2002));
    expectOtherWorkPending();
}

TEST_F(PartnerReplacement, ARefusedDeleteCommitsNothing)
{
    // The document still refers to Mets, so the database refuses the deletion.
    companySql(QStringLiteral("INSERT INTO PARTNERI_DOK (DOK_ID, PART_ID) VALUES (1, 2001)"));
    (*boxes)->answer(ui::mrYes).answer(ui::mrNo);
    // Without a replacement the error reaches the caller as an exception; with one it is shown in
    // a box, as a later test checks.
    EXPECT_ANY_THROW(replaceOrDelete());
    EXPECT_TRUE(committedPartner(2001));
    EXPECT_TRUE(set().Locate(QStringLiteral("PART_ID"), 2001));
    expectOtherWorkPending();
}

TEST_F(PartnerReplacement, NothingIsDeletedWhenTheUserStopsOrTheReplacementCannotBe)
{
    // The cases stop at ever later points: first question, second question, chooser, checks of the
    // chosen partner, last warning. Text that is no number counts as no choice and brings no
    // message.
    const struct {
        const char *what;
        std::vector<int> answers;
        const char *chosen;
        bool withSubAccount; // Mets has a sub-account, Puu none
        const char *message; // the last box; nullptr: no box after the questions
    } cases[] = {
        { "not confirmed", { ui::mrNo }, "", false, nullptr },
        { "cancelled", { ui::mrYes, ui::mrCancel }, "", false, nullptr },
        { "no replacement chosen", { ui::mrYes, ui::mrYes }, "", false, nullptr },
        { "no number chosen", { ui::mrYes, ui::mrYes }, "x", false, nullptr },
        { "itself", { ui::mrYes, ui::mrYes }, "2001", false, "Partnerit ei saa iseendaga asendada!" },
        { "replacing partner without a sub-account", { ui::mrYes, ui::mrYes }, "2002", true,
            "Proovige asendada teistpidi!" },
        { "last question cancelled", { ui::mrYes, ui::mrYes, ui::mrCancel }, "2002", false,
            "Kustutame partneri 'Mets OÜ' ja asendame igal pool seostes partneriga 'Puu AS'?\n\n"
            "NB! Kustutamine ei ole tagasi pööratav!" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.withSubAccount) giveSubAccount(2001, 5, "Mets OÜ");
        (*boxes)->clearShown();
        for (const int answer : c.answers)
            (*boxes)->answer(answer);
        chosen = QString::fromLatin1(c.chosen);
        EXPECT_EQ(replaceOrDelete(), 0);
        const auto shown = (*boxes)->messages();
        // With three answers the expected message is the third question itself and adds no box: 3
        // + 0 = 3. For 'itself' it follows two questions: 2 + 1 = 3.
        ASSERT_EQ(shown.size(), c.answers.size() + (c.message && c.answers.size() < 3 ? 1 : 0));
        if (c.message) {
            EXPECT_EQ(shown.back().text, QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(committedPartner(2001));
        EXPECT_TRUE(set().Locate(QStringLiteral("PART_ID"), 2001));
        // Each way out, cancelled ones too, must bring the cursor depth back to 0.
        EXPECT_EQ((*boxes)->cursorDepth(), 0);
        // The next case expects Mets without a sub-account, so link and account are removed, the
        // link first.
        if (c.withSubAccount) {
            companySql(QStringLiteral("DELETE FROM PART_AK_VAST"));
            companySql(QStringLiteral("DELETE FROM ALLKONTOD"));
        }
    }
    // The chooser opens only after two Yes answers, which five of the seven cases give.
    EXPECT_EQ(chooserTitles.size(), 5);
    expectOtherWorkPending();
}

TEST_F(PartnerReplacement, ReplacingMovesTheReferencesAndTheSubAccountAndCommitsThemAlone)
{
    // Both partners have a sub-account this time, so the replacement is not turned down as it is
    // when only the deleted one has.
    giveSubAccount(2001, 5, "Mets OÜ");
    giveSubAccount(2002, 7, "Puu AS");
    companySql(QStringLiteral("INSERT INTO PARTNERI_DOK (DOK_ID, PART_ID) VALUES (1, 2001)"));
    // A second kind of reference: another partner names Mets as its agent.
    companySql(QStringLiteral(
        "INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP, AGENT_ID) VALUES (2003, 'Klient', 1, 2001)"));
    // The spaces show that the chosen text is trimmed before it is read as a number.
    chosen = QStringLiteral(" 2002 ");
    (*boxes)->answer(ui::mrYes).answer(ui::mrYes).answer(ui::mrOk);
    EXPECT_EQ(replaceOrDelete(), 2001);
    EXPECT_EQ(replacing, 2002);
    EXPECT_EQ(chooserTitles, QStringList { QStringLiteral("Vali asendav partner") });
    EXPECT_EQ((*boxes)->last().title, QStringLiteral("Partneri kustutamine"));
    EXPECT_EQ((*boxes)->last().kind, ui::mtWarning);

    EXPECT_FALSE(committedPartner(2001));
    EXPECT_EQ(committedValue(QStringLiteral("select PART_ID from PARTNERI_DOK")).toInt(), 2002);
    EXPECT_EQ(
        committedValue(QStringLiteral("select AGENT_ID from PARTNER where PART_ID = 2003")).toInt(), 2002);
    // Mets's link and its sub-account 5 are gone, and Puu keeps its own 7 without a second link.
    EXPECT_EQ(committedRows(QStringLiteral("select PART_ID, ALLKONTO_NR from PART_AK_VAST")),
        (QList<QVariantList> { { 2002, 7 } }));
    EXPECT_EQ(committedRows(QStringLiteral("select ALLKONTO_NR from ALLKONTOD order by 1")),
        (QList<QVariantList> { { 7 } }));
    EXPECT_FALSE(set().Locate(QStringLiteral("PART_ID"), 2001));
    expectOtherWorkPending();
}

TEST_F(PartnerReplacement, AReplacementTheDatabaseRefusesLeavesEverything)
{
    chosen = QStringLiteral("2999"); // no such partner
    (*boxes)->answer(ui::mrYes).answer(ui::mrYes).answer(ui::mrOk);
    // Contact mode changes the chooser's title. The call returns 0 and does not throw, since the
    // failure is reported in a box.
    EXPECT_EQ(replaceOrDelete(true), 0);
    EXPECT_EQ(chooserTitles, QStringList { QStringLiteral("Vali asendav kontaktisik") });
    EXPECT_EQ((*boxes)->last().kind, ui::mtError);
    EXPECT_EQ((*boxes)->last().title, QStringLiteral("Partneri asendamine"));
    // Only the fixed start is compared; the text after it is left open.
    EXPECT_TRUE((*boxes)->last().text.startsWith(QStringLiteral("Tekkis viga:\n")))
        << (*boxes)->last().text.toStdString();
    EXPECT_TRUE(committedPartner(2001));
    EXPECT_TRUE(set().Locate(QStringLiteral("PART_ID"), 2001));
    expectOtherWorkPending();
}

TEST_F(PartnerReplacement, TheReplacementProcedureRunsInAGivenTransactionOrItsOwn)
{
    // Partner 0, or a partner replaced by itself, still counts as success.
    EXPECT_TRUE(partners->ReplacePartnerInPrograms(0, 2002, dm->trBaasAndmed));
    EXPECT_TRUE(partners->ReplacePartnerInPrograms(2002, 2002, dm->trBaasAndmed));

    // Not running: started, and committed here.
    db::Transaction own(&dm->dbFirma);
    // A replacement of 0 deletes the partner without a successor.
    EXPECT_TRUE(partners->ReplacePartnerInPrograms(2002, 0, own));
    EXPECT_FALSE(own.Active());
    EXPECT_FALSE(committedPartner(2002));

    // Running: left to its owner.
    own.StartTransaction();
    // The transaction is still active afterwards and the committed data still shows 2001, so the
    // deletion waits for the caller's commit or, as here, rollback.
    EXPECT_TRUE(partners->ReplacePartnerInPrograms(2001, 0, own));
    EXPECT_TRUE(own.Active());
    EXPECT_TRUE(committedPartner(2001));
    own.Rollback();
    EXPECT_TRUE(committedPartner(2001));
    EXPECT_TRUE((*boxes)->shown().empty());
}
