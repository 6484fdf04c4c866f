/*
 * Runs the making of journal entries from a transaction kind against a seeded company database,
 * with the input dialog replaced by a script. MakeKanneByTehLiik reads the kind and its posting
 * description, asks for values through the installed Kysi callback, checks them, and then posts
 * the entry, asks again or hands it to a window. The callbacks are installed for the class and not
 * for one module, so the fixture installs them on opening and clears them on closing. The tests
 * judge a run by the questions recorded in the script, the release flag and the rows left in
 * KANDE_HEAD and KANDE_READ.
 */
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/postingdesc.h"
#include "common/journal/kanne.h"
#include "common/shell/helperfun.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QDate>
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <vector>

namespace
{

// The sales description: the cash account debited with the amount typed,
// revenue credited with the running debit total, so that an entry balances
// only when the totals are its own. The amount must be positive (no
// message), a large one warns, and a hidden variable doubles what was typed.
QByteArray MyykDesc()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Müük");
    desc.Header.KandeKuupVar = QStringLiteral("KUUP");
    desc.Header.DokKuupVar = QStringLiteral("DOKKUUP");
    desc.Header.KandeSelgitus = QStringLiteral("Müük <#NR#>");
    desc.Header.DefVal = QStringLiteral("EUR");
    auto *head = new ContVarGroup(HeaderGroupName);
    desc.Groups.Insert(head, -1);
    // The order of these variables matters: the last test reaches KUUP as edEdit0 and NR as
    // edEdit2, so a variable inserted before them would shift the positions it relies on.
    AddVar(*head, QStringLiteral("KUUP"), vtDate)->DefaultValue = QStringLiteral("15.03.2024");
    AddVar(*head, QStringLiteral("DOKKUUP"), vtDate);
    AddVar(*head, QStringLiteral("NR"), vtText)->DefaultValue = QStringLiteral("A-1");
    ContVariableDesc *summa = AddVar(*head, QStringLiteral("SUMMA"), vtFloat);
    // A check states the condition that is wrong, so it fires when it is true. No message is set
    // here, which makes 0 give the fallback text "VIGA: Puudub veateade".
    summa->CheckExpression = QStringLiteral("SUMMA<=0");
    // The spaces around the expression are part of the test data: the warning must still fire for
    // 1500 with the blanks in place.
    summa->WarnExpression = QStringLiteral(" SUMMA>1000 ");
    summa->WarnMess = QStringLiteral("Suur summa dokumendil <#NR#>");
    ContVariableDesc *topelt = AddVar(*head, QStringLiteral("TOPELT"), vtFloat);
    topelt->Hidden = true;
    // The limits are chosen so that the two warnings can be told apart: 1500 passes the first
    // limit but doubles to only 3000, while 3000 doubles to 6000 and fires both.
    topelt->DefaultValue = QStringLiteral("SUMMA*2");
    topelt->WarnExpression = QStringLiteral("TOPELT>5000");
    AddRow(*head, QStringLiteral("Kassa"), QStringLiteral("1000"))->Dsumma = QStringLiteral("SUMMA");
    // The debit row must stand before this one, since the credit takes the debit total reached so
    // far. With 100 typed both sides are 100; if the total of an entry of 100 were carried into
    // one of 200, the credit would be 300 against a debit of 200.
    AddRow(*head, QStringLiteral("Müük"), QStringLiteral("4000"))->Ksumma = QStringLiteral("$Y$_TOTAL_D");
    // Only the head group is expanded in an interactive entry.
    auto *other = new ContVarGroup(QStringLiteral("READ"));
    desc.Groups.Insert(other, -1);
    // If this group were expanded too, the entry would get a third row and an extra debit of 1,
    // which the row counts and the balance in the tests would show.
    AddRow(*other, QStringLiteral("Muu"), QStringLiteral("4100"))->Dsumma = QStringLiteral("1");
    return desc.SaveToBytes();
}

// A description that can be stored and read but not prepared, because it has a READ group and no
// group named HeaderGroupName. It separates errors of reading from errors of preparing.
QByteArray DescWithoutHead()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Poolik");
    auto *g = new ContVarGroup(QStringLiteral("READ"));
    desc.Groups.Insert(g, -1);
    return desc.SaveToBytes();
}

// Three kinds share description 1 and differ in their document type code, one of them having none.
// The others each break one step of the reading: no description set, a KONT_OMA value that is not
// accepted, an id with no row, and a description without a head group. KONT_OMA 2 sends the read
// to the company's own database.
QStringList TehLiikSeed()
{
    return {
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, ON_RAHA_KONTO) VALUES ('1000', 'Kassa', 0, 1)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4000', 'Müük', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4100', 'Teenused', 0)",
        "INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (1, "
            + testsupport::hexLiteral(MyykDesc()) + ", 'Müük')",
        "INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (2, "
            + testsupport::hexLiteral(DescWithoutHead()) + ", 'Poolik')",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA) VALUES ('MYYK', 1, 2)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA, DOK_TYYP_KOOD) VALUES ('ARVE', 1, 2, 'AR')",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA, DOK_TYYP_KOOD) VALUES ('KREEDIT', 1, 2, "
        "'KA')",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA) VALUES ('MAARAMATA', 0, 0)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA) VALUES ('VALE', 5, 3)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA) VALUES ('PUUDU', 99, 2)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA) VALUES ('POOLIK', 2, 2)",
    };
}

using testsupport::ErrorText;

// The input dialog as a script: each question takes the next step, which
// may type values, and answers with the step's answer.
struct ScriptedDialog {
    struct Step {
        int answer;
        // May be empty, for a step that answers without typing anything.
        std::function<void(TContInpVars &)> type;
    };
    std::vector<Step> steps;
    struct Asked {
        // The mode tells why the question is asked: 0 for a new entry, 1 after the user declined
        // the warnings, 3 after errors.
        int mode, kandeNr;
        QStringList teated;
    };
    // The length of this list is also the position in the script, so a test that sets new steps
    // after a run must clear it as well; otherwise the new run would start in the middle of the
    // steps.
    std::vector<Asked> asked;
    int shown = 0;
    // The result code and the reason of each posting that was refused and handed to the correction
    // window.
    std::vector<std::pair<int, QString>> corrected;

    // Builds the typing part of a step. The value is captured by copy because the returned
    // function runs later, when the argument is gone. Date and number are typed along with the
    // sum, since this dialog has no edits that would carry the defaults.
    static std::function<void(TContInpVars &)> summa(const QString &value)
    {
        return [value](TContInpVars &vars) {
            vars.FindObject(QStringLiteral("KUUP"))->SetText(QStringLiteral("15.03.2024"));
            vars.FindObject(QStringLiteral("NR"))->SetText(QStringLiteral("A-1"));
            vars.FindObject(QStringLiteral("SUMMA"))->SetText(value);
        };
    }

    void install()
    {
        // The callbacks keep a pointer to this object, so they must be cleared before it is
        // destroyed; the fixture does that in closing().
        TdmKanne::TTehLiikAknad a;
        a.Kysi = [this](TdmKanne &, TdmKanne::TContInputKysimus &q) {
            // Recorded before the answer is looked up, so that a question beyond the script is
            // counted too and a size check in the test notices it.
            asked.push_back({ q.Mode, q.KandeNr, q.Teated });
            // A run that asks more often than expected is told to stop. Without this an answer
            // that starts another entry could keep the loop going, or the index below would pass
            // the end of the steps.
            if (asked.size() > steps.size()) return int(TdmKanne::cvLopeta);
            const Step &s = steps[asked.size() - 1];
            // The values go straight into the variables that the module checks afterwards, as if
            // they had been typed into the dialog.
            if (s.type) s.type(*q.Vars);
            return s.answer;
        };
        a.Naita = [this](TdmKanne &) { ++shown; };
        a.Paranda = [this](TdmKanne &, int tulemus, const QString &info) {
            corrected.push_back({ tulemus, info });
        };
        TdmKanne::InstallTehLiikAknad(std::move(a));
    }
};

// Each test gets a new module and a new script, but the entries posted in the company may remain
// from other tests. Tests that count posted entries therefore take the number beforehand and
// compare with it.
class KanneTehLiik : public companytest::CompanySuite<KanneTehLiik>
{
public:
    static void makeCompanies()
    {
        addCompany(
            { .code = QStringLiteral("KTL"), .file = QStringLiteral("ktl.fdb"), .seed = TehLiikSeed() });
        // A description kept in the common database, with an id the company has none of.
        commonSql("INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (3, "
            + testsupport::hexLiteral(MyykDesc()) + ", 'Üldine müük')");
        // The kind itself is a row of the company, while its KONT_OMA of 1 points to the
        // description in the common database. A read that ignored the value would look for id 3 in
        // the company and fail.
        companySql(QStringLiteral(
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA) VALUES ('YLDINE', 3, 1)"));
    }

protected:
    void opened() override
    {
        k = std::make_unique<TdmKanne>(*dm);
        dialog.install();
    }
    // The callbacks go first, so that nothing can reach the script through them once the module is
    // gone.
    void closing() override
    {
        TdmKanne::InstallTehLiikAknad({});
        k.reset();
    }

    // Counts entry heads; the condition is put into the statement as it stands, so it must be
    // valid SQL.
    int count(const QString &where) const
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE ") + where).toInt();
    }

    std::unique_ptr<TdmKanne> k;
    ScriptedDialog dialog;
};

// Each failure must name its cause, leave the release flag as it was and close the transactions
// that did the reading. The cases come in the order of the steps: finding the kind, having a
// description set, choosing the database, finding the description.
TEST_F(KanneTehLiik, ReadingErrorsNameWhatIsMissing)
{
    struct Case {
        const char *kood;
        const char *error;
    };
    const Case cases[] = {
        { "EIOLE", "Ei leia tehinguliiki: EIOLE" },
        { "MAARAMATA", "Konteering määramata" },
        { "VALE", "Ootamatu iKONT_OMA väärtus" },
        { "PUUDU", "Ei leia konteeringukirjeldust: 99" },
    };
    for (const Case &c : cases) {
        // Given by pointer so that the call could clear it; a failed call has handed the module to
        // no window, so the caller still has to release it. The calls further down pass nullptr,
        // which is accepted too.
        bool vabasta = true;
        EXPECT_EQ(ErrorText([&] { k->MakeKanneByTehLiik(QString::fromUtf8(c.kood), &vabasta); }),
            QString::fromUtf8(c.error))
            << c.kood;
        EXPECT_TRUE(vabasta);
        // The reading transactions never stay open.
        EXPECT_FALSE(k->trTehLiikLugeja.InTransaction());
        EXPECT_FALSE(k->trKonteeringuLugeja.InTransaction());
    }
    // A description without its head group stops before the dialog asks.
    EXPECT_EQ(ErrorText([&] { k->MakeKanneByTehLiik(QStringLiteral("POOLIK"), nullptr); }),
        QStringLiteral("Puudub konteeringu põhigrupp"));
    EXPECT_TRUE(dialog.asked.empty());
    // A failed preparation must not leave a half set head group for the next call to work with.
    EXPECT_EQ(k->HeadGroup, nullptr);

    // An empty set of callbacks counts as no dialog at all, and the kind that works elsewhere then
    // fails with a message of its own instead of calling an empty function.
    TdmKanne::InstallTehLiikAknad({});
    EXPECT_FALSE(TdmKanne::HasTehLiikAknad());
    EXPECT_EQ(ErrorText([&] { k->MakeKanneByTehLiik(QStringLiteral("MYYK"), nullptr); }),
        QStringLiteral("Konteeringu sisestusdialoog ei ole saadaval"));
    EXPECT_EQ(count("STATE = 5"), 0);
}

// The codes of the kind are written into the description object, which is kept between reads with
// the same id and database. They must therefore be set again on each read, or one kind would post
// under the codes of another.
TEST_F(KanneTehLiik, KindsSharingADescriptionEachGiveTheirOwnCodes)
{
    ASSERT_TRUE(k->ReadTehLiik(QStringLiteral("ARVE")));
    // Kept as a plain pointer to show below that the second read gives the very same object.
    ContDesc *desc = k->Konteering;
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(k->KonteeringNimi, QStringLiteral("Müük"));
    EXPECT_EQ(desc->KontId, 1);
    EXPECT_EQ(desc->KontOma, 2);
    EXPECT_EQ(desc->DokTyypKood, QStringLiteral("AR"));
    EXPECT_EQ(desc->TehLiikKood, QStringLiteral("ARVE"));

    // The same description is kept, not read again, with the new kind's codes.
    ASSERT_TRUE(k->ReadTehLiik(QStringLiteral("KREEDIT")));
    EXPECT_EQ(k->Konteering, desc);
    EXPECT_EQ(desc->DokTyypKood, QStringLiteral("KA"));
    EXPECT_EQ(desc->TehLiikKood, QStringLiteral("KREEDIT"));
    ASSERT_TRUE(k->ReadTehLiik(QStringLiteral("MYYK")));
    // This kind has no document type, so the code "KA" left by the kind before has to be emptied
    // and not just skipped.
    EXPECT_EQ(desc->DokTyypKood, QString());
    EXPECT_EQ(desc->TehLiikKood, QStringLiteral("MYYK"));

    // Each read goes to the database the kind names.
    ASSERT_TRUE(k->ReadTehLiik(QStringLiteral("YLDINE")));
    EXPECT_EQ(k->KonteeringNimi, QStringLiteral("Üldine müük"));
    EXPECT_EQ(k->Konteering->KontOma, 1);
    // The id exists in the common database only, so asking for it in the company must fail
    // although a description with that id has just been loaded.
    EXPECT_EQ(
        ErrorText([&] { k->ReadKonteering(3, 2); }), QStringLiteral("Ei leia konteeringukirjeldust: 3"));
    // Reading the common description replaced the company's one, so the pointer taken at the start
    // is no longer to be used and is fetched again.
    ASSERT_TRUE(k->ReadTehLiik(QStringLiteral("MYYK")));
    desc = k->Konteering;

    k->OnGetContVar = [](ContInpVar *) {};
    // Another description replaces it and forgets the head group of the old.
    k->PrepareKonteering();
    ASSERT_NE(k->HeadGroup, nullptr);
    // The head group and its variables point into the description they were made from. Replacing
    // the description has to clear both, or they would refer to an object that is gone.
    ASSERT_TRUE(k->ReadKonteering(2, 2));
    EXPECT_EQ(k->HeadGroup, nullptr);
    EXPECT_EQ(k->HeadInpVars, nullptr);
    EXPECT_EQ(k->KonteeringNimi, QStringLiteral("Poolik"));
    EXPECT_EQ(ErrorText([&] { k->PrepareKonteering(); }), QStringLiteral("Puudub konteeringu põhigrupp"));
    EXPECT_EQ(k->HeadGroup, nullptr);
    k->trKanne.Rollback();
}

TEST_F(KanneTehLiik, ChecksGiveOneLinePerFiredCheck)
{
    ASSERT_TRUE(k->ReadTehLiik(QStringLiteral("MYYK")));
    // The variable list is built straight from the head group here, so the checks run without the
    // dialog and without an entry.
    k->NewContInputList(FindContVarGroup(*k->Konteering, HeaderGroupName), k->CurInpVars);
    TContInpVars &vars = *k->CurInpVars;
    // The check expressions name input variables, and those are known to the evaluator only in
    // this mode.
    k->BatchMode = true;
    auto summa = [&](const char *value) { vars.FindObject(QStringLiteral("SUMMA"))->SetText(value); };
    // Differs from the default A-1, so the message shows that its tag takes the current value of
    // the variable.
    vars.FindObject(QStringLiteral("NR"))->SetText(QStringLiteral("A-9"));

    struct Case {
        const char *summa;
        int vigu, hoiatusi;
        QStringList teated;
    };
    const Case cases[] = {
        { "10", 0, 0, {} },
        // An empty message gives the prefix and "Puudub veateade".
        { "0", 1, 0, { "VIGA: Puudub veateade" } },
        // A message is shown alone, its tags replaced; the hidden variable
        // is evaluated again from the value just typed.
        { "1500", 0, 1, { "Suur summa dokumendil A-9" } },
        { "3000", 0, 2, { "Suur summa dokumendil A-9", "HOIATUS: Puudub veateade" } },
    };
    // Starts with an old line, since the check must empty the list before it adds its own; a
    // leftover would show in the first case.
    QStringList teated { QStringLiteral("vana") };
    for (const Case &c : cases) {
        summa(c.summa);
        // Neither -1 is a possible count, so a counter that the call failed to write would be
        // noticed.
        int vigu = -1, hoiatusi = -1;
        k->CheckContInpVars(vigu, hoiatusi, &vars, teated);
        EXPECT_EQ(vigu, c.vigu) << c.summa;
        EXPECT_EQ(hoiatusi, c.hoiatusi) << c.summa;
        EXPECT_EQ(teated, c.teated) << c.summa;
    }
    EXPECT_DOUBLE_EQ(vars.FindObject(QStringLiteral("TOPELT"))->AsFloat(), 6000.0);

    // An error of a check ends the checks as one error line; nothing is raised.
    vars.FindObject(QStringLiteral("SUMMA"))->CheckExpression = QStringLiteral("SUMMA<=(");
    int vigu = 0, hoiatusi = 0;
    k->CheckContInpVars(vigu, hoiatusi, &vars, teated);
    EXPECT_EQ(vigu, 1);
    ASSERT_EQ(teated.size(), 1);
    EXPECT_TRUE(teated[0].startsWith(QStringLiteral("VIGA: "))) << teated[0].toStdString();

    // A blank condition means that there is nothing to check, so it does not fire. A false one
    // does not either, and neither adds a line.
    EXPECT_FALSE(
        k->CheckContCondition(QStringLiteral("   "), QStringLiteral("x"), teated, QStringLiteral("P ")));
    EXPECT_FALSE(
        k->CheckContCondition(QStringLiteral("1>2"), QStringLiteral("x"), teated, QStringLiteral("P ")));
    // A message of blanks counts as missing, so the line becomes the prefix followed by the
    // fallback text. It is added at the end of the list, which this call does not clear.
    EXPECT_TRUE(
        k->CheckContCondition(QStringLiteral("2>1"), QStringLiteral(" "), teated, QStringLiteral("P ")));
    EXPECT_EQ(teated.last(), QStringLiteral("P Puudub veateade"));
}

TEST_F(KanneTehLiik, RepeatedEntriesPostWithTheirOwnTotals)
{
    // Entries that are already there shift the rows read below. Each has two rows, so with 2
    // entries before, the new ones start at row 4 of 10.
    const int before = count("PARITOLU = 31 AND STATE = 0");
    dialog.steps = { { TdmKanne::cvSalvestaJaUus, ScriptedDialog::summa("100") },
        { TdmKanne::cvSalvestaJaUus, ScriptedDialog::summa("200") },
        { TdmKanne::cvSalvestaJaUus, ScriptedDialog::summa("300") }, { TdmKanne::cvLopeta, nullptr } };
    bool vabasta = true;
    k->MakeKanneByTehLiik(QStringLiteral("MYYK"), &vabasta);
    EXPECT_TRUE(vabasta);
    ASSERT_EQ(dialog.asked.size(), 4u);
    for (const auto &a : dialog.asked)
        EXPECT_EQ(a.mode, 0);
    // A later entry balances too: its totals did not start from the last one's.
    EXPECT_TRUE(dialog.corrected.empty());
    const QList<QVariantList> posted = rows(QStringLiteral(
        "SELECT H.KANDE_SELGITUS, R.KONTO_NR, R.D_SUM, R.K_SUM, H.TEH_LIIK FROM KANDE_HEAD H JOIN KANDE_READ "
        "R "
        "ON R.HEAD_ID = H.HEAD_ID WHERE H.PARITOLU = 31 AND H.STATE = 0 ORDER BY H.HEAD_ID, R.REA_ID"));
    ASSERT_EQ(posted.size(), 6 + 2 * before);
    for (int i = 0; i < 3; ++i) {
        // The rows come in pairs, the debit of an entry and then its credit, ordered by head and
        // row id. For i = 1 both sums must be 200; a total carried on from the first entry would
        // make the credit 300.
        const QVariantList &d = posted[2 * before + 2 * i];
        const QVariantList &c = posted[2 * before + 2 * i + 1];
        EXPECT_EQ(d[0].toString(), QStringLiteral("Müük A-1"));
        EXPECT_EQ(d[1].toString().trimmed(), QStringLiteral("1000"));
        EXPECT_EQ(c[1].toString().trimmed(), QStringLiteral("4000"));
        EXPECT_DOUBLE_EQ(d[2].toDouble(), 100.0 * (i + 1));
        EXPECT_DOUBLE_EQ(c[3].toDouble(), 100.0 * (i + 1));
        EXPECT_EQ(d[4].toString().trimmed(), QStringLiteral("MYYK"));
    }
    // The fourth new entry was cancelled: nothing is left half made.
    EXPECT_EQ(count("STATE = 5"), 0);
    // The loop leaves the module in template mode but lets go of the head group.
    EXPECT_TRUE(k->BatchMode);
    EXPECT_EQ(k->HeadGroup, nullptr);
}

TEST_F(KanneTehLiik, WarningsAskAndErrorsKeepTheDialogOpen)
{
    const int before = count("PARITOLU = 31 AND STATE = 0");
    {
        // Warnings answered Yes: posted without a correction question.
        ui::ScopedService<ui::ScriptedUiService> boxes;
        boxes->answer(ui::mrYes);
        // 1500 fires one warning and no more, so the box must show a single line, and the answer
        // Yes leads straight to the posting.
        dialog.steps = { { TdmKanne::cvSalvestaJaLopeta, ScriptedDialog::summa("1500") } };
        k->MakeKanneByTehLiik(QStringLiteral("MYYK"), nullptr);
        EXPECT_EQ(dialog.asked.size(), 1u);
        ASSERT_EQ(boxes->texts().size(), 1);
        EXPECT_EQ(boxes->texts()[0], QStringLiteral("Suur summa dokumendil A-1"));
        EXPECT_EQ(boxes->titles()[0], QStringLiteral("Hoiatused. Kas teeme kande selliste andmetega?"));
    }
    EXPECT_EQ(count("PARITOLU = 31 AND STATE = 0"), before + 1);

    {
        // Warnings answered No: the correction question (mode 1); "Loobu"
        // cancels this cycle's entry and, after "save and new", the next
        // cycle starts.
        ui::ScopedService<ui::ScriptedUiService> boxes;
        boxes->answer(ui::mrNo);
        dialog.asked.clear();
        // The first step is declined in the warning box, the second answers the correction
        // question by giving up, and the third ends the new cycle that the first answer had asked
        // for. Nothing is posted on the way.
        dialog.steps = { { TdmKanne::cvSalvestaJaUus, ScriptedDialog::summa("1500") },
            { TdmKanne::cvLopeta, nullptr }, { TdmKanne::cvLopeta, nullptr } };
        k->MakeKanneByTehLiik(QStringLiteral("MYYK"), nullptr);
        ASSERT_EQ(dialog.asked.size(), 3u);
        EXPECT_EQ(dialog.asked[1].mode, 1);
        EXPECT_EQ(dialog.asked[1].kandeNr, 0);
        EXPECT_EQ(dialog.asked[1].teated, QStringList({ "Suur summa dokumendil A-1" }));
        EXPECT_EQ(dialog.asked[2].mode, 0);
    }
    EXPECT_EQ(count("PARITOLU = 31 AND STATE = 0"), before + 1);
    EXPECT_EQ(count("STATE = 5"), 0);

    // Errors: mode 3 until the value is corrected; a date in a locked
    // period is an error line too.
    dm->ModuleLockDates[0] = QDate(2024, 3, 31);
    dialog.asked.clear();
    // The first answer fails on the sum, so only the first line of its errors is compared. The
    // second has a good sum and is left with the lock as its one error. The third types just the
    // date, 02.04.2024, which lies after the lock, and the entry is posted.
    dialog.steps = { { TdmKanne::cvSalvestaJaLopeta, ScriptedDialog::summa("0") },
        { TdmKanne::cvSalvestaJaLopeta, ScriptedDialog::summa("5") },
        { TdmKanne::cvSalvestaJaLopeta, [](TContInpVars &vars) {
             vars.FindObject(QStringLiteral("KUUP"))->SetText(QStringLiteral("02.04.2024"));
         } } };
    k->MakeKanneByTehLiik(QStringLiteral("MYYK"), nullptr);
    ASSERT_EQ(dialog.asked.size(), 3u);
    EXPECT_EQ(dialog.asked[1].mode, 3);
    EXPECT_EQ(dialog.asked[1].teated.first(), QStringLiteral("VIGA: Puudub veateade"));
    EXPECT_EQ(dialog.asked[2].mode, 3);
    ASSERT_EQ(dialog.asked[2].teated.size(), 1);
    EXPECT_TRUE(dialog.asked[2].teated[0].startsWith(QStringLiteral("VIGA: Periood kuni ")))
        << dialog.asked[2].teated[0].toStdString();
    EXPECT_EQ(
        value(QStringLiteral("SELECT MAX(KANDE_KUUP) FROM KANDE_HEAD WHERE PARITOLU = 31 AND STATE = 0"))
            .toDate(),
        QDate(2024, 4, 2));
}

TEST_F(KanneTehLiik, ShowHandsTheEntryOnAndRefusedPostingsGoToCorrection)
{
    // "Show" after a correction question: the window takes the unposted
    // entry and no further cycle starts, although the first answer repeated.
    dialog.steps = { { TdmKanne::cvSalvestaJaUus, ScriptedDialog::summa("0") },
        { TdmKanne::cvNaita, ScriptedDialog::summa("7") } };
    bool vabasta = true;
    k->MakeKanneByTehLiik(QStringLiteral("MYYK"), &vabasta);
    // The window now works with this module, so the caller must not release it.
    EXPECT_FALSE(vabasta);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(dialog.asked.size(), 2u);
    EXPECT_EQ(k->GetKandeState(), ksUus);
    // Both rows are already made when the window takes over, while the entry itself is still new
    // and not posted.
    EXPECT_EQ(k->quKandeRead.RecordCount(), 2);
    // Nobody else finishes this entry, so the test discards it before the module is replaced.
    k->CancelKanne(true);

    // A refused posting goes to the modal window with its reason: here a
    // module that makes no rows.
    struct NoRows : TdmKanne {
        using TdmKanne::TdmKanne;
        void MakeReadFromDesc(TContVarGroup *) override { }
    };
    // The script need not be installed again, because the callbacks belong to the class and get
    // the module they work on as an argument.
    k = std::make_unique<NoRows>(*dm);
    dialog.asked.clear();
    dialog.steps = { { TdmKanne::cvSalvestaJaLopeta, ScriptedDialog::summa("8") } };
    k->MakeKanneByTehLiik(QStringLiteral("MYYK"), nullptr);
    ASSERT_EQ(dialog.corrected.size(), 1u);
    EXPECT_EQ(dialog.corrected[0].first, -14);
    EXPECT_EQ(dialog.corrected[0].second, QStringLiteral("Kandel puuduvad read"));
    // After the correction window returns, the entry is still open and has to be cancelled here;
    // the count below confirms that no unposted head remains.
    k->CancelKanne(true);
    EXPECT_EQ(count("STATE = 5"), 0);
}

// An edit is matched to a variable by the number at the end of its object name, counted from 0 in
// the order of the description.
TEST_F(KanneTehLiik, DefaultsGoIntoTheDialogsEdits)
{
    ASSERT_TRUE(k->ReadTehLiik(QStringLiteral("MYYK")));
    k->NewContInputList(FindContVarGroup(*k->Konteering, HeaderGroupName), k->CurInpVars);
    QWidget form;
    auto *e0 = new QLineEdit(&form);
    e0->setObjectName(QStringLiteral("edEdit0"));
    // A leftover hint; setting the default must clear it, since it would describe the value that
    // was there before.
    e0->setToolTip(QStringLiteral("17"));
    auto *e2 = new QLineEdit(&form);
    e2->setObjectName(QStringLiteral("edEdit2"));
    auto *far = new QLineEdit(&form);
    // The description has five variables, so there is none at position 9 and the edit must keep
    // its own text.
    far->setObjectName(QStringLiteral("edEdit9"));
    far->setText(QStringLiteral("jääb"));
    TdmKanne::SetContInputDefaults(&form, k->CurInpVars.get());
    EXPECT_EQ(e0->text(), QStringLiteral("15.03.2024"));
    EXPECT_EQ(e0->toolTip(), QString());
    EXPECT_EQ(e2->text(), QStringLiteral("A-1"));
    EXPECT_EQ(far->text(), QStringLiteral("jääb"));
}

} // namespace
