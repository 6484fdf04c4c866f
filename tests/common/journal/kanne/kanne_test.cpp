/*
 * Runs the entry module against a small seeded company and checks what it reads, changes and
 * refuses. The fixture makes the module when the company is opened and frees it before the company
 * closes; a test that needs a loaded entry calls openEntry first. The module works in its own
 * transaction, trKanne, while the fixture's value() reads outside it, so comparing the two shows
 * what is not yet committed. Some tests add entries of their own through trKanne to exercise the
 * search and numbering queries.
 */
#include "common/journal/kanne.h"
#include "common/shell/helperfun.h"
#include "tests/common/journal/kanne/kanneseed.h"
#include "tests/support/installation/companysuite.h"

namespace
{

// Company KAN: partner account 2110 (group 1) with sub-account 5 linked to
// partner 7 of Latvia; free account 1000 with cash-flow rules, state
// accounting rules and allowed classes; entry 1 with two rows.
class Kanne : public companytest::CompanySuite<Kanne>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("KAN"), .file = QStringLiteral("kan.fdb"), .seed = KanneSeed() });
    }

protected:
    void opened() override { k = std::make_unique<TdmKanne>(*dm); }
    // A test may have freed the module itself, as the rollback test does; resetting an empty
    // unique_ptr does nothing.
    void closing() override { k.reset(); }

    // Opens the entry's head and rows in the module, on the first row.
    void openEntry(int headId)
    {
        // Head and rows are two separate queries, so both must get the same id, and each gets it
        // before its Open.
        k->quKandeHead.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
        k->quKandeHead.Open();
        k->quKandeRead.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
        k->quKandeRead.Open();
    }

    std::unique_ptr<TdmKanne> k;
};

TEST_F(Kanne, ReadsHeadAndRowsOfOneVersion)
{
    openEntry(1);
    EXPECT_EQ(k->quKandeHead.FieldByName(QStringLiteral("STATE"))->AsInteger(), 5);
    EXPECT_EQ(k->GetReaKontoNr(), QStringLiteral("2110"));
    k->quKandeRead.FetchAll();
    EXPECT_EQ(k->quKandeRead.RecordCount(), 2);
    // Neither seeded row names a contract, so the null reads as 0 whichever row is current after
    // FetchAll.
    EXPECT_EQ(k->GetReaLepingId(), 0);
    // An argument of 0 asks for the entry's own date, 1 March 2024 in the seed; a nonzero date
    // comes back as given.
    EXPECT_EQ(k->GetKandeKuup(0), rtl::toDateTime(QDate(2024, 3, 1)));
    EXPECT_EQ(k->GetKandeKuup(5.0), 5.0);
}

TEST_F(Kanne, EditsRowsOnlyWhileUpdateObjectsAreBound)
{
    openEntry(1);
    EXPECT_FALSE(k->UpdateObjectsBound());
    k->BindUpdateObjects(true);
    k->quKandeRead.Append();
    k->quKandeRead.FieldByName(QStringLiteral("REA_ID"))->setAsInteger(3);
    k->quKandeRead.FieldByName(QStringLiteral("HEAD_ID"))->setAsInteger(1);
    k->quKandeRead.FieldByName(QStringLiteral("KONTO_NR"))->setAsString(QStringLiteral("1000"));
    k->quKandeRead.Post();
    k->quKandeHead.Edit();
    k->quKandeHead.FieldByName(QStringLiteral("KANDE_SELGITUS"))->setAsString(QStringLiteral("Müük"));
    k->quKandeHead.Post();
    // Nothing is committed: the rows are seen only in the module's transaction.
    db::SqlStatement s(&k->trKanne);
    // The join pairs three rows with one head, so COUNT gives 3 and MAX merely carries the single
    // description past the aggregate. The insert and the head change are thus checked in one read.
    s.setSQL(QStringLiteral("SELECT COUNT(*), MAX(H.KANDE_SELGITUS) FROM KANDE_READ R JOIN KANDE_HEAD H ON "
                            "H.HEAD_ID = R.HEAD_ID WHERE R.HEAD_ID = 1"));
    s.ExecQuery();
    EXPECT_EQ(s.AsInteger(0), 3);
    EXPECT_EQ(s.AsString(1), QStringLiteral("Müük"));
    s.Close();
    // Read outside trKanne, the entry still has its two seeded rows.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = 1")).toInt(), 2);

    k->BindUpdateObjects(false);
    k->quKandeRead.Edit();
    k->quKandeRead.FieldByName(QStringLiteral("REA_SELGITUS"))->setAsString(QStringLiteral("x"));
    // Edit and the field change are still accepted without update objects; Post is the step that
    // raises.
    EXPECT_ANY_THROW(k->quKandeRead.Post());
}

TEST_F(Kanne, FreeingTheModuleRollsBackItsWork)
{
    openEntry(1);
    k->BindUpdateObjects(true);
    k->quKandeHead.Edit();
    k->quKandeHead.FieldByName(QStringLiteral("KANDE_SELGITUS"))->setAsString(QStringLiteral("Pooleli"));
    k->quKandeHead.Post();
    // The change is posted but not committed. The seed leaves KANDE_SELGITUS null, so a null
    // afterwards shows that the destructor undid the work.
    k.reset();
    EXPECT_TRUE(value(QStringLiteral("SELECT KANDE_SELGITUS FROM KANDE_HEAD WHERE HEAD_ID = 1")).isNull());
}

TEST_F(Kanne, BaseOperationsAnswerAsAModuleWithoutUserOrDocument)
{
    EXPECT_EQ(k->CurrentHeadId(), 0);
    EXPECT_EQ(k->AskKurss(QStringLiteral("KAN"), QStringLiteral("USD"), QStringLiteral("EUR"), 1), -1);
    EXPECT_EQ(k->ConfirmUnbalanced(), 0);
    EXPECT_EQ(k->ConfirmRahavoodUnbalanced(), 0);
    EXPECT_EQ(k->GetDokKlass(), 0);
    EXPECT_EQ(k->GetDokID(), 0);
    EXPECT_EQ(k->GetDokNr(), QString());
    EXPECT_FALSE(k->GetAlusDokFlag());
    EXPECT_EQ(k->ReservedHook(1, 2, 3, 4), 0);
    EXPECT_EQ(k->GetDataSetByName(QString()), nullptr);
    EXPECT_FALSE(k->Interactive());
    EXPECT_TRUE(k->KontrolliBalanssi);
    EXPECT_EQ(k->ViiteOtsinguPool, -1);
    // Starts as true so that the test sees GetFuncValue write false itself. The returned 0 alone
    // could not tell an unknown function from one whose result is 0.
    bool found = true;
    EXPECT_EQ(k->GetFuncValue(QStringLiteral("F"), {}, found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(k->GetCheckText(-15), QStringLiteral("Kanne pole tasakaalus"));
    // A code without a text yields an empty string, not an error.
    EXPECT_EQ(k->GetCheckText(-16), QString());
    // Before any entry is open the row operations read nothing.
    EXPECT_EQ(k->GetReaKontoNr(), QString());
}

TEST_F(Kanne, AbstractAndMissingOperationsRaise)
{
    try {
        // With no handler set, the base method raises, and its message names the class and the
        // method.
        k->FirstInGroup(nullptr);
        FAIL();
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("TdmKanne::FirstInGroup direct call"));
    }
    EXPECT_THROW(k->NextInGroup(nullptr), EAppError);
    EXPECT_THROW(k->GetContVar(nullptr), EAppError);
    int calls = 0;
    // True for the first call alone, so the result would be false if FirstInGroup ran the handler
    // twice and returned the last answer.
    k->OnFirstInGroup = [&calls](TContVarGroup *) { return ++calls == 1; };
    EXPECT_TRUE(k->FirstInGroup(nullptr));
    // A list that a window library installs later refuses until it is there.
    TdmKanne::TViiteValik valik;
    try {
        TdmKanne::ChooseViide(valik);
        FAIL();
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Viidete valik ei ole saadaval"));
    }
}

TEST_F(Kanne, CharacterFiltersOfRowFields)
{
    // Amount fields take brackets and operators besides digits and both decimal marks, so a sum
    // can be typed as an expression.
    for (QChar c : QStringLiteral("(12+3)*2/4,5.-"))
        EXPECT_TRUE(TdmKanne::FieldAcceptsChar(QStringLiteral("D_SUM_VAL"), c)) << QString(c).toStdString();
    EXPECT_FALSE(TdmKanne::FieldAcceptsChar(QStringLiteral("K_SUM_VAL"), QLatin1Char('x')));
    // This field takes letters, a blank and the non-ASCII Ü, although the column itself holds a
    // number.
    for (QChar c : QStringLiteral("Ostja OÜ"))
        EXPECT_TRUE(TdmKanne::FieldAcceptsChar(QStringLiteral("ALLKONTO_NR"), c));
}

TEST_F(Kanne, CopyStatementNamesTheKindAndBindsTheHead)
{
    // The flag picks the procedure, whose name is part of the SQL text. The second call therefore
    // has to replace the statement and bind the new id to it.
    k->PrepareUusKoopia(42, true);
    EXPECT_TRUE(k->quUusKoopiaID.sqlText().contains(QStringLiteral("FROM STORNO_KOOPIA(:HEAD_ID)")));
    EXPECT_EQ(k->quUusKoopiaID.ParamByName(QStringLiteral("HEAD_ID")).Value().toInt(), 42);
    k->PrepareUusKoopia(7, false);
    EXPECT_TRUE(k->quUusKoopiaID.sqlText().contains(QStringLiteral("FROM UUS_KOOPIA(:HEAD_ID)")));
    EXPECT_FALSE(k->quUusKoopiaID.sqlText().contains(QStringLiteral("7")));
    EXPECT_EQ(k->quUusKoopiaID.ParamByName(QStringLiteral("HEAD_ID")).Value().toInt(), 7);
}

TEST_F(Kanne, NextAndPreviousFindOnlyValidVersions)
{
    // Entry 3: a corrected and a valid version; entry 5: only one being
    // edited; entry 7: valid and corrected. Entry 1 of the seed is new.
    k->trKanne.ensureStarted();
    for (const char *sql : {
             "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE) VALUES (10, 3, 1, 1)",
             "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE) VALUES (11, 3, 2, 0)",
             "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE) VALUES (12, 5, 1, 3)",
             "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE) VALUES (13, 7, 2, 0)",
             "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE) VALUES (14, 7, 1, 1)",
         }) {
        db::SqlStatement s(&k->trKanne);
        s.setSQL(QString::fromLatin1(sql));
        s.ExecQuery();
    }
    struct Case {
        int kandeNr;
        bool next;
        int headId; // 0: none
    };
    // The starting number need not have a valid version: from 5 the search goes on to 13 or back
    // to 11. Starting at 0 finds 11, because entry 1 is in state 5. The valid version has the
    // higher HEAD_ID in entry 3 but the lower one in entry 7, so a choice by id alone would fail
    // one of them.
    const Case cases[] = {
        { 1, true, 11 },
        { 3, true, 13 },
        { 5, true, 13 },
        { 7, true, 0 },
        { 7, false, 11 },
        { 5, false, 11 },
        { 3, false, 0 },
        { 0, true, 11 },
    };
    for (const Case &c : cases) {
        k->PrepareNextPrev(c.kandeNr, c.next);
        k->quNextPrev.Open();
        // No entry has HEAD_ID 0, so 0 can stand for an empty result.
        const int found
            = k->quNextPrev.IsEmpty() ? 0 : k->quNextPrev.FieldByName(QStringLiteral("HEAD_ID"))->AsInteger();
        k->quNextPrev.Close();
        EXPECT_EQ(found, c.headId) << c.kandeNr << (c.next ? " next" : " previous");
    }
}

TEST_F(Kanne, DocumentNumbersFollowTheHighestOfTheirType)
{
    // A number typed by hand on an entry is not handed out again; each type
    // counts on its own.
    k->trKanne.ensureStarted();
    db::SqlStatement typed(&k->trKanne);
    typed.setSQL(QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, DOK_TYYP, "
                                "DOK_NR) VALUES (20, 9, 1, 0, 'MK', 7)"));
    typed.ExecQuery();
    auto next = [this](const char *type) {
        k->quDokNr.ParamByName(QStringLiteral("DOK_TYYP")).setAsString(QLatin1String(type));
        k->quDokNr.ExecQuery();
        const int id = k->quDokNr.AsInteger(0);
        k->quDokNr.Close();
        return id;
    };
    // The typed 7 makes the first answer 8. The second is 9 although no entry with number 8 was
    // stored, so the statement itself records what it hands out. KO has no numbers yet and starts
    // at 1.
    EXPECT_EQ(next("MK"), 8);
    EXPECT_EQ(next("MK"), 9);
    EXPECT_EQ(next("KO"), 1);
    k->trKanne.Rollback();
}

} // namespace
