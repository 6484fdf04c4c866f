/*
 * Drives an entry desktop through its head and row fields and checks what its handlers make of the
 * input: the explanation, document numbers, resolved codes, balancing amounts, posting questions
 * and exchange rates. The fixture opens the company, then builds the finder and a desktop that
 * records link requests instead of carrying them out; newEntry and addRow give the tests a common
 * starting entry. Message boxes are answered from a script, while choosers and the rate question
 * are replaced by functions installed globally, so they have to be taken out again after a test.
 * The last part checks that a posting problem stays in the log when the entry's own transaction is
 * rolled back.
 */
#include "common/dbcore/codetexts.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/desktop/entrywindow.h"
#include "common/desktop/kannedesktop.h"
#include "common/finders/otsija.h"
#include "common/registers/currencies.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// A desktop that keeps the entries it was asked to link.
class LinkingDesktop : public TdmKanneDesktop
{
public:
    using TdmKanneDesktop::TdmKanneDesktop;
    // Replaces the link step altogether, without calling the base, so a test can count the
    // requests without a source document to write to.
    void LinkEntry(int headId, int kandeNr) override { Linked.push_back({ headId, kandeNr }); }
    std::vector<std::pair<int, int>> Linked;
};

// Company KDS: cash 1000, sales 3000, buyers 2110 (group 1) with
// sub-account 5; document types ARV "Arve" and MEM; the system numbering of
// documents. Dollars have a rate on 2 May 2024, pounds none.
class KanneDesktop : public companytest::CompanySuite<KanneDesktop>
{
public:
    // The shared rows, currencies and a rate, go in through commonSql before the company with its
    // own seed is added. The currencies come ahead of the rate that refers to one of them.
    static void makeCompanies()
    {
        for (const char *sql : {
                 "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')",
                 "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'dollar')",
                 "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('GBP', 'nael')",
                 "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', '2024-05-01', "
                 "0.5, 1)",
             })
            commonSql(QString::fromLatin1(sql));
        // The seed runs from the referred to the referring: account 2110 before its sub-account,
        // the sequence before the procedure that draws from it, the procedure before its grants.
        // MAKE_DOK_ID ignores the document type it is given and takes the next value of one
        // sequence, so two types cannot get the same number; the document type test rests on that.
        addCompany({ .code = QStringLiteral("KDS"),
            .file = QStringLiteral("kds.fdb"),
            .seed = {
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Kassa', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3000', 'Müük', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)",
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 5, 'Ostja OÜ')",
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('ARV', 'Arve')",
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('MEM', 'Memoriaalorder')",
                "CREATE SEQUENCE TEST_DOK_NR_GEN",
                "CREATE OR ALTER PROCEDURE MAKE_DOK_ID (DOK_TYYP CHAR(10)) RETURNS (NEW_ID INTEGER) AS "
                "BEGIN NEW_ID = NEXT VALUE FOR TEST_DOK_NR_GEN; SUSPEND; END",
                "GRANT USAGE ON SEQUENCE TEST_DOK_NR_GEN TO PROCEDURE MAKE_DOK_ID",
                "GRANT EXECUTE ON PROCEDURE MAKE_DOK_ID TO ROLE ACCOUNTANT",
                "GRANT EXECUTE ON PROCEDURE MAKE_DOK_ID TO ROLE ADMINN",
            } });
    }

protected:
    void SetUp() override
    {
        // The scripted scope is created before the base SetUp and dropped after the base TearDown,
        // so it covers both the opening and the closing of the company.
        boxes = std::make_unique<ui::ScriptedScope>();
        // A fatal failure in a called function returns from that function alone. The wrapper makes
        // this one stop as well; newEntry is wrapped for the same reason.
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
    }
    void TearDown() override
    {
        CompanySuite::TearDown();
        // Choosers are registered by number outside the fixture, and some capture a test's local
        // variables by reference. Left in place, they would be reachable by the next test after
        // those variables are gone.
        finders::ClearChoosers();
        // The rate asker is static and may hold references to locals of the finished test too, so
        // it is reset to none.
        TdmKanneDesktop::InstallKursiKysija(nullptr);
        boxes.reset();
    }
    void opened() override
    {
        // The finder is built before the desktop because typed row codes are resolved through it;
        // closing() lets them go in the opposite order.
        finder = std::make_unique<TdmOtsija>(*dm);
        k = std::make_unique<LinkingDesktop>(*dm);
    }
    void closing() override
    {
        k.reset();
        finder.reset();
    }

    // A new entry dated 2 May 2024, in euros.
    void newEntry()
    {
        // NewKanne reports failure by a result that is not positive, and the reason is then in
        // LastLoadError, which the assertion prints.
        ASSERT_GT(k->NewKanne(), 0) << k->LastLoadError.toStdString();
        // The head is put into edit state only when NewKanne has not left it there already.
        if (!k->quKandeHead.Editing()) k->quKandeHead.Edit();
        head("KANDE_KUUP")->setAsDate(QDate(2024, 5, 2));
        // The head's currency matters beyond the head: a new row starts with it.
        head("VAL_KOOD")->setAsString(QStringLiteral("EUR"));
    }
    void addRow(const char *konto, const char *valuuta, double d, double kr)
    {
        k->quKandeRead.Append();
        row("KONTO_NR")->setAsString(QLatin1String(konto));
        row("VAL_KOOD")->setAsString(QLatin1String(valuuta));
        // Append may already have proposed the amount that balances the entry, so both sides are
        // emptied first. After that a zero argument leaves its side null instead of 0, and the
        // proposal cannot mix with the amounts of the test.
        row("D_SUM_VAL")->Clear();
        row("K_SUM_VAL")->Clear();
        if (d != 0) row("D_SUM_VAL")->setAsFloat(d);
        if (kr != 0) row("K_SUM_VAL")->setAsFloat(kr);
        k->quKandeRead.Post();
    }
    db::Field *row(const char *name) const { return k->quKandeRead.FieldByName(QLatin1String(name)); }
    db::Field *head(const char *name) const { return k->quKandeHead.FieldByName(QLatin1String(name)); }
    // A null field becomes a null QString, which compares equal to an empty one. A case that types
    // "" therefore passes whether the field stores null or an empty text.
    QString headText(const char *name) const
    {
        return head(name)->IsNull() ? QString() : head(name)->AsString();
    }

    // Members are destroyed in reverse order of declaration, so even if closing() was not reached
    // the desktop goes first, then the finder, and the scripted boxes last.
    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<LinkingDesktop> k;
};

// --- the explanation

TEST_F(KanneDesktop, ExplanationFollowsTypedDocumentData)
{
    // The first four members give the state before typing, the next two the field and the text
    // typed into it, and the last the explanation that must result.
    struct Case {
        bool auto_;
        const char *selgitus, *nr, *part;
        const char *field; // typed into
        const char *typed, *expected;
    };
    // The explanation is built as type name, number with a point, partner with a point, then free
    // text. In the first case "Arve 12. Firma AS. " is recognised as the old beginning and becomes
    // "Arve 13. Firma AS. ", with "Kaup" kept. The second shows that the old beginning is matched
    // without regard to case, the third that a missing beginning is put in front, and the last
    // that with the automatic explanation off the text stays as it was.
    const Case cases[] = {
        { true, "Arve 12. Firma AS. Kaup", "12", "Firma AS", "DOK_TEG_NR", "13", "Arve 13. Firma AS. Kaup" },
        { true, "ARVE 12. FIRMA AS. Kaup", "12", "Firma AS", "DOK_TEG_NR", "13", "Arve 13. Firma AS. Kaup" },
        { true, "Kaup", "12", "Firma AS", "DOK_TEG_NR", "13", "Arve 13. Firma AS. Kaup" },
        // an empty number leaves neither a blank nor a point
        { true, "Arve Firma AS. Kaup", "", "Firma AS", "DOK_TEG_NR", "7", "Arve 7. Firma AS. Kaup" },
        { true, "Arve 7. Firma AS. Kaup", "7", "Firma AS", "DOK_TEG_NR", "", "Arve Firma AS. Kaup" },
        { true, "Arve 12. Firma AS. Kaup", "12", "Firma AS", "PART_NIMI", "Uus OÜ", "Arve 12. Uus OÜ. Kaup" },
        { true, "Arve 12. Firma AS. Kaup", "12", "Firma AS", "DOK_TEG_NIMI", "Kviitung",
            "Kviitung 12. Firma AS. Kaup" },
        { false, "Kaup", "12", "Firma AS", "DOK_TEG_NR", "13", "Kaup" },
    };
    // One entry serves all the cases, so the loop has to set every field that takes part, or a
    // value typed in the previous case would leak into the next.
    ASSERT_NO_FATAL_FAILURE(newEntry());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.selgitus) + " / " + c.field + " = " + c.typed);
        k->AutoSelgitus = c.auto_;
        head("DOK_TEG_NIMI")->setAsString(QStringLiteral("Arve"));
        head("KANDE_SELGITUS")->setAsString(QString::fromUtf8(c.selgitus));
        // An empty number is stored as null, the state of a document that has no number yet.
        if (*c.nr)
            head("DOK_TEG_NR")->setAsString(QLatin1String(c.nr));
        else
            head("DOK_TEG_NR")->Clear();
        head("PART_NIMI")->setAsString(QString::fromUtf8(c.part));
        // The starting state is written with setAsString, but this one goes through setText, the
        // path of typed input that the test is about.
        head(c.field)->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(headText("KANDE_SELGITUS"), QString::fromUtf8(c.expected));
        EXPECT_EQ(headText(c.field), QString::fromUtf8(c.typed)) << "the typed value is stored";
    }
}

TEST_F(KanneDesktop, ExplanationLosesTrailingLineBreaksAndBlanks)
{
    ASSERT_NO_FATAL_FAILURE(newEntry());
    // The break, the two blanks and the second break all go, since trimming runs from the end
    // until it meets a visible character.
    head("KANDE_SELGITUS")->setText(QStringLiteral("Kaup\r\n  \r\n"));
    EXPECT_EQ(headText("KANDE_SELGITUS"), QStringLiteral("Kaup"));
    // Nothing is left after trimming here, and the field must then be null, not an empty text.
    head("KANDE_SELGITUS")->setText(QStringLiteral(" \r\n"));
    EXPECT_TRUE(head("KANDE_SELGITUS")->IsNull());
}

TEST_F(KanneDesktop, DocumentTypeDrawsANumberWheneverItDiffersFromTheRemembered)
{
    ASSERT_NO_FATAL_FAILURE(newEntry());
    k->AutoSelgitus = true;
    head("KANDE_SELGITUS")->setAsString(QStringLiteral("Kaup"));
    // For the document type a plain setAsString is enough to draw a number and to rewrite the
    // explanation. With no document number and no partner the beginning is the bare type name,
    // without a point.
    head("DOK_TYYP")->setAsString(QStringLiteral("ARV"));
    // Each number is read at once, because the next change of type overwrites the field.
    const int first = head("DOK_NR")->AsInteger();
    EXPECT_EQ(headText("KANDE_SELGITUS"), QStringLiteral("Arve Kaup"));
    head("DOK_TYYP")->setAsString(QStringLiteral("MEM"));
    const int second = head("DOK_NR")->AsInteger();
    EXPECT_EQ(headText("KANDE_SELGITUS"), QStringLiteral("Memoriaalorder Kaup"));
    head("DOK_TYYP")->setAsString(QStringLiteral("ARV"));
    const int third = head("DOK_NR")->AsInteger();
    EXPECT_GT(first, 0);
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);
    // Going ARV, MEM, ARV must use up three numbers: the first ARV number is not remembered and
    // given back.
    EXPECT_NE(third, first) << "changing back draws a new number";
}

// --- typed row codes

TEST_F(KanneDesktop, TypedRowCodesResolveThroughTheFinder)
{
    QString allkontoKontekst;
    // Stands in for the account list: "kassa" yields 1000 and any other text an empty string,
    // which means that nothing was chosen.
    finders::InstallChooser(1, [](finders::TChooserCall &call) {
        return call.text == QLatin1String("kassa") ? QStringLiteral("1000") : QString();
    });
    // The context key is copied out so that the test can see by which account the sub-account list
    // was limited.
    finders::InstallChooser(2, [&](finders::TChooserCall &call) {
        allkontoKontekst = call.contextKey;
        return QStringLiteral("5");
    });
    ASSERT_NO_FATAL_FAILURE(newEntry());
    addRow("3000", "EUR", 10, 0);
    // addRow has posted the row, so it must be opened for editing before its fields can be typed
    // into.
    k->quKandeRead.Edit();

    row("KONTO_NR")->setText(QStringLiteral("kassa"));
    EXPECT_EQ(k->TrimmedText(row("KONTO_NR")), QStringLiteral("1000"));
    row("KONTO_NR")->setText(QStringLiteral("tundmatu"));
    EXPECT_EQ(k->TrimmedText(row("KONTO_NR")), QStringLiteral("1000")) << "nothing chosen keeps the account";

    row("VAL_KOOD")->setText(QString());
    EXPECT_EQ(k->TrimmedText(row("VAL_KOOD")), QStringLiteral("EUR")) << "a row keeps a currency";

    // The account is written directly, because the chooser installed above would find nothing for
    // "2110".
    row("KONTO_NR")->setAsString(QStringLiteral("2110"));
    row("ALLKONTO_NR")->setText(QStringLiteral("ostja"));
    EXPECT_EQ(allkontoKontekst, QStringLiteral("2110")) << "the list is limited to the row's account";
    EXPECT_EQ(row("ALLKONTO_NR")->AsInteger(), 5);
}

TEST_F(KanneDesktop, SubAccountBeforeAccountIsRefused)
{
    // The chooser is ready to answer 5, so the refusal can come from the missing account alone and
    // not from an empty choice.
    finders::InstallChooser(2, [](finders::TChooserCall &) { return QStringLiteral("5"); });
    ASSERT_NO_FATAL_FAILURE(newEntry());
    k->quKandeRead.Append();
    try {
        // The fresh row has no account yet. The error must arise while typing, and the check after
        // the catch shows that the value was not stored before it was raised.
        row("ALLKONTO_NR")->setText(QStringLiteral("5"));
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Määra konto!"));
    }
    EXPECT_TRUE(row("ALLKONTO_NR")->IsNull());
}

// --- a new row

TEST_F(KanneDesktop, NewRowTakesTheAmountThatBalancesAnEntryInOneCurrency)
{
    struct Case {
        const char *name;
        const char *secondCurrency;
        double d, kr;
        double expectD, expectK; // -1: empty
    };
    // The first row is always 100 in debit. Against a credit of 40 the new row gets 60 in credit;
    // against 140 it gets 40 in debit; against 100 both sides stay empty. With the second row in
    // dollars nothing is proposed, as sums in different currencies cannot be set against each
    // other.
    const Case cases[] = {
        { "debit short", "EUR", 0, 40, -1, 60 },
        { "credit short", "EUR", 0, 140, 40, -1 },
        { "balanced", "EUR", 0, 100, -1, -1 },
        { "two currencies", "USD", 0, 40, -1, -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(newEntry());
        addRow("1000", "EUR", 100, 0);
        addRow("3000", c.secondCurrency, c.d, c.kr);
        // Append alone must fill in the currency and the amount; nothing is typed into this row.
        k->quKandeRead.Append();
        EXPECT_EQ(k->TrimmedText(row("VAL_KOOD")), QStringLiteral("EUR")) << "the head's currency";
        auto amount = [&](const char *f) { return row(f)->IsNull() ? -1.0 : row(f)->AsFloat(); };
        EXPECT_DOUBLE_EQ(amount("D_SUM_VAL"), c.expectD);
        EXPECT_DOUBLE_EQ(amount("K_SUM_VAL"), c.expectK);
        // The unposted row is dropped first and then the whole entry, so that newEntry can start
        // afresh in the next round.
        k->quKandeRead.Cancel();
        k->CancelKanne(false);
    }
}

// --- posting questions and linking

TEST_F(KanneDesktop, UnbalancedEntryIsConfirmed)
{
    ASSERT_NO_FATAL_FAILURE(newEntry());
    addRow("1000", "EUR", 100, 0);
    addRow("3000", "EUR", 0, 40);
    std::vector<int> posted;
    // Collects the head of every entry reported as posted, which tells a refused posting from a
    // completed one.
    k->OnKannePosted = [&](int headId, int) { posted.push_back(headId); };

    (*boxes)->answer(ui::mrYes);
    // The question asks whether to give up saving, so Yes means do not post: the result is -15 and
    // the event does not fire. The entry with 100 against 40 stays open, and the second call posts
    // that same entry after a No.
    EXPECT_EQ(k->PostKanne(), -15);
    ASSERT_FALSE((*boxes)->messages().empty());
    EXPECT_EQ((*boxes)->messages().back().title, QStringLiteral("Kinnita"));
    EXPECT_EQ((*boxes)->messages().back().text,
        QStringLiteral("Kanne ei ole tasakaalus, kas loobume salvestamisest?"));
    EXPECT_TRUE(posted.empty());

    (*boxes)->answer(ui::mrNo);
    EXPECT_EQ(k->PostKanne(), 0) << "No keeps the unbalanced entry";
    ASSERT_EQ(posted.size(), 1u);
}

TEST_F(KanneDesktop, OnlyTheAwaitedEntryIsLinked)
{
    struct Case {
        const char *name;
        int headDelta, nrDelta;
        bool linked;
    };
    // The deltas shift the awaited pair away from the posted pair (500, 70). With a delta of 1 the
    // desktop waits for head 501 or number 71, and one difference is enough to prevent linking.
    const Case cases[] = {
        { "same entry", 0, 0, true },
        { "other number", 0, 1, false },
        { "other head", 1, 0, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The desktop is shared by the cases, so the requests recorded in the previous round are
        // cleared.
        k->Linked.clear();
        int linkedEvents = 0;
        k->OnKanneLinked = [&](TdmKanneDesktop *, int, int) { ++linkedEvents; };
        k->ExpectedHeadID = 500 + c.headDelta;
        k->ExpectedKandeNr = 70 + c.nrDelta;
        // AfterPost is called directly with invented numbers; no entry is posted, as the
        // comparison needs nothing but the two pairs.
        k->AfterPost(500, 70);
        EXPECT_EQ(k->Linked.size(), c.linked ? 1u : 0u);
        EXPECT_EQ(linkedEvents, c.linked ? 1 : 0);
        // A match uses up the expectation and sets it to 0, while head 501 is still awaited after
        // entry 500 has been posted.
        EXPECT_EQ(k->ExpectedHeadID, c.linked ? 0 : 500 + c.headDelta) << "an unmatched pair stays";
    }
}

// --- the daily rate

TEST_F(KanneDesktop, MissingRateIsAskedUntilItIsAcceptable)
{
    // Pairs of numerator and divisor in the order they are given. The divisor 0 of the first makes
    // it unusable, so the desktop has to complain and ask again; 1.2 over 1 is then accepted.
    std::vector<std::pair<double, double>> answers = { { 1.2, 0 }, { 1.2, 1 } };
    std::vector<TdmKanneDesktop::TKursiKysimus> asked;
    // The asker receives the question by reference, writes its answer into K and J, and returns
    // false for cancel. The copy is taken before that, so it shows the question as it was put.
    TdmKanneDesktop::InstallKursiKysija([&](TdmKanneDesktop::TKursiKysimus &q) {
        asked.push_back(q);
        // When the answers run out the question is cancelled, which also keeps a desktop that
        // accepts nothing from asking for ever.
        if (asked.size() > answers.size()) return false;
        q.K = answers[asked.size() - 1].first;
        q.J = answers[asked.size() - 1].second;
        return true;
    });
    (*boxes)->answer(ui::mrOk).answer(ui::mrYes);
    const double kurss = k->AskKurss(QStringLiteral("KDS"), QStringLiteral("GBP"), QStringLiteral("EUR"),
        rtl::toDateTime(QDate(2024, 5, 2)));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].ValKood, QStringLiteral("GBP"));
    EXPECT_EQ(asked[0].PValKood, QStringLiteral("EUR"));
    EXPECT_FALSE(asked[0].JagajaFikseeritud);
    ASSERT_FALSE((*boxes)->texts().isEmpty());
    EXPECT_EQ((*boxes)->texts().first(), QStringLiteral("Kurss on vale, palun sisesta uuesti"));
    EXPECT_GT(kurss, 0);
    // The accepted rate is looked up again through the rates module, without the asker, to show
    // that it was stored and not merely returned.
    EXPECT_DOUBLE_EQ(kurss,
        dm->Rates->GetCrossRate(
            QStringLiteral("KDS"), QStringLiteral("GBP"), QDate(2024, 5, 2), QStringLiteral("EUR")))
        << "the stored rate answers later requests";

    answers.clear();
    asked.clear();
    // With no answers left the asker cancels at once, and AskKurss reports this as -1, a value no
    // real rate can have.
    EXPECT_EQ(k->AskKurss(QStringLiteral("KDS"), QStringLiteral("USD"), QStringLiteral("EUR"),
                  rtl::toDateTime(QDate(2024, 5, 2))),
        -1)
        << "cancel";
}

TEST_F(KanneDesktop, TheRateDialogAsksTheMissingRate)
{
    desktop::InstallRateDialog();
    QString currency, fixedNumerator;
    (*boxes)->answerModal([&](QDialog &d) {
        // The cast to a reference throws if any dialog other than the rate dialog comes up, so the
        // wrong window cannot pass unnoticed.
        auto &dialog = dynamic_cast<TfmPaevaKurss &>(d);
        currency = dialog._lbValKood->text();
        fixedNumerator = dialog.edKurssK->text();
        // The divisor is typed with a decimal comma. Together with the numerator 1 already in the
        // dialog it gives 1 / 0.5 = 2.
        dialog.edKurssJ->setText(QStringLiteral("0,5"));
        dialog.btOk->click();
    });
    // The day differs from the one in the previous test, which stores a pound rate in the same
    // database; a stored rate would be used without opening the dialog.
    const double kurss = k->AskKurss(QStringLiteral("KDS"), QStringLiteral("GBP"), QStringLiteral("EUR"),
        rtl::toDateTime(QDate(2023, 7, 14)));
    EXPECT_EQ(currency, QStringLiteral("GBP"));
    EXPECT_EQ(fixedNumerator, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(kurss, 2.0) << (*boxes)->texts().join(QLatin1Char('|')).toStdString();
}

} // namespace

// --- the posting-problem log

namespace
{

// A document module: its failed postings go to the log.
class DocumentDesktop : public TdmKanneDesktop
{
public:
    using TdmKanneDesktop::TdmKanneDesktop;
    void LogPostingProblem(const QString &text, bool flag) override
    {
        // The whole text and the flag are passed on as they come. Shortening the text to the
        // column is left to WritePostingProblem.
        WritePostingProblem({ .DokKlass = 2,
            .DokNr = QStringLiteral("L-17"),
            .DokId = 17,
            .KanneId = HeadId,
            .DokTyyp = QStringLiteral("ARV"),
            .TehLiik = QStringLiteral("MYYK"),
            .Text = text,
            .IsOk = flag });
    }
    // Set by the test once the entry exists, since LogPostingProblem itself is not told which
    // entry failed.
    int HeadId = 0;
};

} // namespace

// The problem is logged while the entry is still open; the entry is then
// rolled back, the logged row stays and the problem list shows it.
TEST_F(KanneDesktop, PostingProblemOutlivesTheRolledBackPosting)
{
    DocumentDesktop d(*dm);
    const int headId = d.NewKanne();
    ASSERT_GT(headId, 0) << d.LastLoadError.toStdString();
    // The posting's own work, not yet committed.
    db::SqlStatement work(&d.trKanne);
    // The statement runs in the entry's own transaction, and the odd explanation serves as a mark
    // that can be searched for afterwards.
    work.setSQL(
        QStringLiteral("UPDATE KANDE_HEAD SET KANDE_SELGITUS = 'pooleli' WHERE HEAD_ID = %1").arg(headId));
    work.ExecQuery();
    d.HeadId = headId;
    // The beginning has 19 characters, so the text is 269 long and must be cut to fit the log.
    const QString why = QStringLiteral("Konto 9999 puudub. ") + QString(250, QLatin1Char('x'));
    // The order matters: the row is written while trKanne is still open and rolled back only
    // afterwards, so the row survives only if it does not belong to that transaction.
    d.LogPostingProblem(why, false);
    d.trKanne.Rollback();

    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE KANDE_SELGITUS = 'pooleli'")).toInt(), 0);
    db::Query &log = dm->CodeTexts->quKonteerProblems;
    // A list that is already open would go on showing the rows it read earlier, so it is opened
    // afresh.
    if (log.Active()) log.Close();
    log.Open();
    // Locate also moves to the row found, and the field checks below read that current row.
    ASSERT_TRUE(log.Locate(QStringLiteral("DOK_NR"), QStringLiteral("L-17")));
    const auto field = [&log](const char *name) { return log.FieldByName(QLatin1String(name)); };
    // Of the 269 characters the first 200 remain: the 19 of the beginning and 181 times x.
    EXPECT_EQ(field("ERR_DESC")->AsString(), why.left(200));
    EXPECT_EQ(field("DOK_ID")->AsInteger(), 17);
    EXPECT_EQ(field("KANNE_ID")->AsInteger(), headId);
    EXPECT_EQ(field("DOK_KLASS")->AsInteger(), 2);
    EXPECT_EQ(field("DOK_TYYP_KOOD")->AsString().trimmed(), QStringLiteral("ARV"));
    EXPECT_EQ(field("TEH_LIIK_KOOD")->AsString().trimmed(), QStringLiteral("MYYK"));
    EXPECT_EQ(field("IS_OK")->AsInteger(), 0);
    // The time is not among the values handed over, so it must be filled in when the row is
    // written.
    EXPECT_FALSE(field("MADE")->IsNull());
    log.Close();
    // The logged row is committed and outlasts the test, so it is deleted here by hand.
    companySql(QStringLiteral("DELETE FROM KONTER_PROB"));
}
