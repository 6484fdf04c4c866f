/*
 * Tests the reminder letters of the master data module: the stop date of a client company, the
 * kind of letter proposed next, the debts of a letter by age, and the defaults of new rows. Client
 * companies live in the common database and partners in the company, and the partner's code joins
 * the two when dm->J2IsServing is set. The tests set that switch before they open a query, because
 * both the stop dates and the visibility of some columns follow it. The rows are written once for
 * the suite, so a test that commits rows of its own deletes them again.
 */
#include "common/masterdata/reminders.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "tests/common/masterdata/vatrates/masterdatasite.h"

namespace
{

// Client companies KL1 (books locked and contract stopped), KL2 (contract
// stopped) and KL3 in the common database; partners of those codes, one of
// six characters, and an agent in the company. Letter 1 to KL1 lists debts
// of every age as of 31.3.2024 and has a cost invoice; letter 2 to KL3 has
// neither.
class Reminders : public masterdatatest::MasterDataSuite<Reminders>
{
public:
    static void makeCompanies()
    {
        // The company must exist before rows can be written to it.
        MasterDataSuite::makeCompanies();
        commonInsert(QStringLiteral("INSERT INTO FIRMAD (FIR_KOOD, NIMI, BAAS_LUKUSTATUD, LEPING_PEATATUD)"),
            { "'KL1', 'Klient 1', '2024-01-31', '2024-03-01'", "'KL2', 'Klient 2', NULL, '2024-02-15'",
                "'KL3', 'Klient 3', NULL, NULL" });
        // Written before the partners, since partner 1 names this row as its agent.
        companySql(QStringLiteral("INSERT INTO PARTNER (PART_ID, KOOD, NIMI, TYYP_KOOD) "
                                  "VALUES (9, 'AG', 'Agent', 2)"));
        companyInsert(QStringLiteral("INSERT INTO PARTNER (PART_ID, KOOD, NIMI, AGENT_ID, E_POST)"),
            { "1, 'KL1', 'Klient 1', 9, 'kl1@klient.ee'", "2, 'KL2', 'Klient 2', NULL, NULL",
                "3, 'KL3', 'Klient 3', NULL, NULL", "4, 'KLIEN1', 'Klient kuus', NULL, NULL" });
        // The priority is left NULL here, and the letters of this kind are expected to show 3 for
        // it.
        companySql(
            QStringLiteral("INSERT INTO RES_MK_LIIGID (RES_MK_LIIGID_ID, RES_MK_LIIGID_NIMI, TRYKIVORM_ID, "
                           "TRYKIVORM_OMA, TRYKIVORM_OMA_2, TRYKIVORM_OMA_3, E_MAIL_PRIORITY) "
                           "VALUES ('MK1', 'Esimene meeldetuletus', 300, 2, 1, 0, NULL)"));
        // Comes before the letters, as letter 1 refers to this invoice by its id, 500.
        companySql(QStringLiteral(
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_TYYP_KOOD, DOK_NR, DOK_KUUP, VERSIOON) "
            "VALUES (500, 'ARVE', 15, '2024-04-05', 1)"));
        companyInsert(
            QStringLiteral("INSERT INTO RES_MK_HEAD (RES_MK_HEAD_ID, RES_MK_LIIGID_ID, KUUPAEV_SEISUGA, "
                           "PART_ID, VAL_KOOD, L_DOK_HEAD_ID_MK, MADE)"),
            { "1, 'MK1', '2024-03-31', 1, 'EUR', 500, '2024-04-01 10:00'",
                "2, 'MK1', '2024-03-31', 3, 'EUR', NULL, '2024-04-02 10:00'" });
        // The dates sit on both sides of each band's limit, counted back from 31.3.2024. As 2024
        // is a leap year, 16 February is 13 + 31 = 44 days back and 15 February 45. The amount
        // owed is the sum less what was paid, so the second row counts as 40.
        const struct {
            const char *due;
            int sum, paid;
        } debts[] = {
            { "2024-03-31", 100, 0 }, // 0 days
            { "2024-03-17", 50, 10 }, // 14
            { "2024-03-16", 30, 0 }, // 15
            { "2024-03-02", 20, 0 }, // 29
            { "2024-03-01", 10, 0 }, // 30
            { "2024-02-16", 5, 0 }, // 44
            { "2024-02-15", 7, 0 }, // 45
            { "2024-04-10", 1000, 0 }, // not due yet
        };
        int id = 0;
        // One number serves as row id, claim id, document id and document number, since arg
        // replaces every %1 at once. The due date likewise stands in for the document date.
        for (const auto &d : debts)
            companySql(QStringLiteral(
                "INSERT INTO RES_MK_READ (RES_MK_READ_ID, RES_MK_HEAD_ID, RES_V_ID, ALUSDOK_LIIK, "
                "ALUSDOK_ID, DOK_KUUP, RES_KUUP, DOK_TEG_NIMI, DOK_TEG_NR, DOK_SUMMA, KAETUD) "
                "VALUES (%1, 1, %1, 2, %1, '%2', '%2', 'Arve', '%1', %3, %4)")
                           .arg(++id)
                           .arg(QLatin1String(d.due))
                           .arg(d.sum)
                           .arg(d.paid));
        companySql(QStringLiteral("INSERT INTO LAEK_PROB_MEMO_HEAD (LAEK_PROB_MEM_HEAD_ID, KUUPAEV, PART_ID) "
                                  "VALUES (1, '2024-03-01', 1)"));
    }

protected:
    // The problem rows the reminder window would read: next kind A or B, and
    // PEAT for a stopped contract where the proposal has one.
    void openProblems()
    {
        TCalcQuery &problems = md->Reminders->quOtsiLResProbl;
        // The fixed rows take the place of the module's own select. The casts in the first part
        // set type and width for the whole union; without them the short literals would decide,
        // and longer ones such as KLIEN1 might not fit.
        problems.setSQL(
            QStringLiteral("select cast(1 as integer) as PART_ID, cast('KL1' as varchar(20)) as PART_KOOD,\n"
                           "  cast('A' as varchar(30)) as UUS_MK_LIIK_ID, cast('PEAT' as varchar(30)) as "
                           "UUS_MK_LIIK_ID_LEP_PEAT\n"
                           "from RDB$DATABASE\n"
                           "union all select 2, 'KL2', 'A', null from RDB$DATABASE\n"
                           "union all select 3, 'KL3', 'B', 'PEAT' from RDB$DATABASE\n"
                           "union all select 4, 'KLIEN1', 'B', 'PEAT' from RDB$DATABASE"));
        problems.Open();
    }

    // PART_ID, next kind, stop date of each row shown.
    std::string problemRows()
    {
        // UUS_MK_LIIK_ID_USE and PART_LEPING_PEATATUD are not in the select above; the module
        // supplies them. Starting again from First lets a test call this after each change of the
        // filter.
        TCalcQuery &problems = md->Reminders->quOtsiLResProbl;
        QList<QVariantList> rows;
        for (problems.First(); !problems.Eof(); problems.Next())
            rows << QVariantList { problems.FieldByName(QStringLiteral("PART_ID"))->AsInteger(),
                problems.FieldByName(QStringLiteral("UUS_MK_LIIK_ID_USE"))->Value(),
                problems.FieldByName(QStringLiteral("PART_LEPING_PEATATUD"))->Value() };
        return masterdatatest::rowsText(rows);
    }

    rtl::FormatSettingsGuard formats;
};

} // namespace

TEST_F(Reminders, AClientCompanysStopDateIsLookedUpOnlyByAServiceFirm)
{
    // The earlier of the two dates counts: KL1 has 31 January for the books and 1 March for the
    // contract. KL2 has just a contract date and gets that one. In the last case KL1 does have
    // dates, but outside a service firm the answer is an empty date.
    const struct {
        bool serving;
        const char *code;
        QDate stop;
    } cases[] = {
        { true, "KL1", QDate(2024, 1, 31) }, // books locked before contract stopped
        { true, "KL2", QDate(2024, 2, 15) },
        { true, "KL3", QDate() },
        { true, "", QDate() },
        { true, "   ", QDate() },
        { true, "KLIEN1", QDate() }, // six characters: no company code
        { false, "KL1", QDate() },
    };
    for (const auto &c : cases) {
        dm->J2IsServing = c.serving;
        EXPECT_EQ(md->Reminders->GetClientCompanyStopDate(QString::fromLatin1(c.code)), c.stop)
            << c.code << " " << c.serving;
    }
    // The lookup leaves the transaction on the common database running, so callers must not expect
    // it to be closed after them.
    EXPECT_TRUE(dm->trDefault.InTransaction());
}

TEST_F(Reminders, TheNextLetterKindFollowsAStoppedContractInAServiceFirm)
{
    dm->J2IsServing = true;
    openProblems();
    // Row 2 has no kind for a stopped contract.
    EXPECT_EQ(problemRows(), "1|PEAT|2024-01-31; 2|A|2024-02-15; 3|B|NULL; 4|B|NULL");
    EXPECT_TRUE(md->Reminders->quOtsiLResProbl.FieldByName(QStringLiteral("PART_LEPING_PEATATUD"))->Visible);

    // The filter goes by the kind that is finally used. Row 1 was proposed with A but now has
    // PEAT, so A leaves only row 2.
    md->Reminders->SetLetterKindFilter(QStringLiteral("A"));
    EXPECT_EQ(problemRows(), "2|A|2024-02-15");
    md->Reminders->SetLetterKindFilter(QStringLiteral("PEAT"));
    EXPECT_EQ(problemRows(), "1|PEAT|2024-01-31");
    // An empty kind takes the filter off and brings the four rows back.
    md->Reminders->SetLetterKindFilter(QString());
    EXPECT_EQ(problemRows(), "1|PEAT|2024-01-31; 2|A|2024-02-15; 3|B|NULL; 4|B|NULL");
}

TEST_F(Reminders, OutsideAServiceFirmNoStopDateIsLookedUp)
{
    dm->J2IsServing = false;
    openProblems();
    // Row 1 falls back to A although the client's dates are still in the common database, since
    // without a stop date its PEAT has no effect.
    EXPECT_EQ(problemRows(), "1|A|NULL; 2|A|NULL; 3|B|NULL; 4|B|NULL");
    EXPECT_FALSE(md->Reminders->quOtsiLResProbl.FieldByName(QStringLiteral("PART_LEPING_PEATATUD"))->Visible);
}

TEST_F(Reminders, LettersShowTheirDebtsByAgeAndTheirCostInvoice)
{
    dm->J2IsServing = true;
    // The invoice text below contains a date, so the format is fixed here to make the expected
    // text independent of the machine's settings.
    rtl::formatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    TCalcQuery &letters = md->Reminders->quOtsiLResMk;
    letters.Open();
    // RecordCount is compared with the full number of letters, so the rows are fetched to the end
    // first.
    letters.FetchAll();
    ASSERT_EQ(letters.RecordCount(), 2);
    // The bands add up as 100 + 40 = 140, 30 + 20 = 50, 10 + 5 = 15 and 7. The total also takes in
    // the 1000 not yet due, which belongs to no band: 212 + 1000 = 1212.
    const struct {
        const char *field;
        double sum;
    } bands[] = {
        { "VOLG_KOKKU", 1212 },
        { "VOLG_0_14", 140 },
        { "VOLG_15_29", 50 },
        { "VOLG_30_44", 15 },
        { "VOLG_45", 7 },
    };
    for (const auto &b : bands)
        EXPECT_DOUBLE_EQ(letters.FieldByName(QLatin1String(b.field))->AsFloat(), b.sum) << b.field;
    EXPECT_EQ(letters.FieldByName(QStringLiteral("PART_NIMI"))->AsString(), QStringLiteral("Klient 1"));
    EXPECT_EQ(letters.FieldByName(QStringLiteral("PART_EPOST"))->AsString(), QStringLiteral("kl1@klient.ee"));
    EXPECT_EQ(letters.FieldByName(QStringLiteral("E_MAIL_PRIORITY"))->AsInteger(), 3);
    EXPECT_EQ(letters.FieldByName(QStringLiteral("PART_LEPING_PEATATUD"))->AsDate(), QDate(2024, 1, 31));
    // The field belongs to the query and follows its cursor, so the same pointer gives the value
    // of letter 2 after Next.
    const db::Field *invoice = letters.FieldByName(QStringLiteral("L_DOK_HEAD_ID_MK"));
    // Kind, number and date of the invoice are put together for display, while the text for
    // editing remains the bare id.
    EXPECT_EQ(invoice->Text(true), QStringLiteral("ARVE 15, 05.04.2024"));
    EXPECT_EQ(invoice->Text(false), QStringLiteral("500"));

    letters.Next();
    EXPECT_EQ(letters.FieldByName(QStringLiteral("PART_KOOD"))->AsString(), QStringLiteral("KL3"));
    // A letter without debts has an empty total, not 0.
    EXPECT_TRUE(letters.FieldByName(QStringLiteral("VOLG_KOKKU"))->IsNull());
    EXPECT_TRUE(letters.FieldByName(QStringLiteral("PART_LEPING_PEATATUD"))->IsNull());
    EXPECT_EQ(invoice->Text(true), QString());
}

TEST_F(Reminders, LetterKindsShowTheirPrintFormsAndGetTheirDefaults)
{
    TCalcQuery &kinds = md->Reminders->quLResMkLiigid;
    // Set before the query opens, because opening decides whether the LEPING_PEATATUD column is
    // visible.
    dm->J2IsServing = false;
    kinds.Open();
    EXPECT_FALSE(kinds.FieldByName(QStringLiteral("LEPING_PEATATUD"))->Visible);
    // The source codes 2 and 1 are shown as words and 0 as nothing, but the edit text keeps the
    // number in each case, so editing works on what is stored.
    const struct {
        const char *field;
        const char *shown;
        const char *edited;
    } cases[] = {
        { "TRYKIVORM_OMA", "Oma", "2" },
        { "TRYKIVORM_OMA_2", "Üld", "1" },
        { "TRYKIVORM_OMA_3", "", "0" },
        { "TRYKIVORM_NIMI", "300", "300" },
    };
    for (const auto &c : cases) {
        const db::Field *field = kinds.FieldByName(QLatin1String(c.field));
        EXPECT_EQ(field->Text(true), QString::fromUtf8(c.shown)) << c.field;
        EXPECT_EQ(field->Text(false), QString::fromUtf8(c.edited)) << c.field;
    }

    kinds.Append();
    // Compared as a variant so that a default of 0 can be told from a field left empty.
    EXPECT_EQ(kinds.FieldByName(QStringLiteral("E_MAIL_READ_RECEIPT"))->Value(), QVariant(0));
    EXPECT_EQ(kinds.FieldByName(QStringLiteral("E_MAIL_PRIORITY"))->AsInteger(), 3);
    kinds.FieldByName(QStringLiteral("RES_MK_LIIGID_ID"))->setAsString(QStringLiteral("MK2"));
    kinds.FieldByName(QStringLiteral("RES_MK_LIIGID_NIMI"))->setAsString(QStringLiteral("Teine"));
    kinds.Post();
    md->trLResMk.Commit();
    EXPECT_EQ(companyText(QStringLiteral("SELECT E_MAIL_READ_RECEIPT, E_MAIL_PRIORITY FROM RES_MK_LIIGID "
                                         "WHERE RES_MK_LIIGID_ID = 'MK2'")),
        "0|3");
    // The new kind was committed, and the company's rows outlive the test, so it would turn up in
    // whichever test reads the kinds next.
    companySql(QStringLiteral("DELETE FROM RES_MK_LIIGID WHERE RES_MK_LIIGID_ID = 'MK2'"));

    dm->J2IsServing = true;
    // Changing the switch doesn't touch an open query; the column appears after closing and
    // opening again.
    kinds.Close();
    kinds.Open();
    EXPECT_TRUE(kinds.FieldByName(QStringLiteral("LEPING_PEATATUD"))->Visible);
    EXPECT_EQ(kinds.FieldByName(QStringLiteral("LEPING_PEATATUD"))->Text(true), QStringLiteral("Ei"));
}

TEST_F(Reminders, DebtStatesLogRowsAndMemos)
{
    db::Query &states = md->Reminders->quVolaSeisundid;
    states.Open();
    states.Append();
    // The default is there as soon as the row is appended, before Post.
    EXPECT_EQ(states.FieldByName(QStringLiteral("VS_SAAB_MEENUTUSKIRJU"))->AsInteger(), 1);
    states.FieldByName(QStringLiteral("VOLA_SEIS_KOOD"))->setAsString(QStringLiteral("KOHUS"));
    states.FieldByName(QStringLiteral("VOLA_SEIS_NIMI"))->setAsString(QStringLiteral("Kohtus"));
    states.Post();

    db::SqlStatement &log = md->Reminders->sqlLResMkLog;
    log.ParamByName(QStringLiteral("DOK_ID")).setAsInteger(1);
    log.ParamByName(QStringLiteral("TOIMING")).setAsInteger(3);
    // The explanation is sent as NULL. Clearing it says so outright, whatever value the parameter
    // held before.
    log.ParamByName(QStringLiteral("SELGITUS")).Clear();
    log.ExecQuery();
    // The new state and the log row were written in the same transaction, so one commit makes both
    // visible to companyText.
    md->trLResMk.Commit();
    EXPECT_EQ(companyText(QStringLiteral(
                  "SELECT VS_SAAB_MEENUTUSKIRJU FROM VOLA_SEISUNDID WHERE VOLA_SEIS_KOOD = 'KOHUS'")),
        "1");
    // The caller gave neither the log row's id nor the user, yet both must be filled in the stored
    // row.
    EXPECT_EQ(companyText(QStringLiteral("SELECT TOIMING, RES_MK_LOG_ID IS NOT NULL, MADE_BY FROM RES_MK_LOG "
                                         "WHERE RES_MK_HEAD_ID = 1")),
        "3|true|ADMIN");
    // Both rows are committed by now, so they are deleted to leave the suite's data as it was
    // made.
    companySql(QStringLiteral("DELETE FROM RES_MK_LOG"));
    companySql(QStringLiteral("DELETE FROM VOLA_SEISUNDID"));

    db::Query &memos = md->Reminders->quOtsiProblMemoL;
    memos.Open();
    memos.FetchAll();
    ASSERT_EQ(memos.RecordCount(), 1);
    EXPECT_EQ(memos.FieldByName(QStringLiteral("PART_NIMI"))->AsString(), QStringLiteral("Klient 1"));
    // Reached in two steps: the memo names partner 1, and that partner's AGENT_ID leads to the
    // agent's name.
    EXPECT_EQ(memos.FieldByName(QStringLiteral("AGENT_NIMI"))->AsString(), QStringLiteral("Agent"));
    EXPECT_EQ(memos.FieldByName(QStringLiteral("AGENT_NIMI"))->DisplayLabel, QStringLiteral("Kliendihaldur"));
    EXPECT_FALSE(memos.FieldByName(QStringLiteral("KOMMENTAARID"))->Visible);
}
