/*
 * Runs the e-invoice import against a company database, with its message boxes and file choosers
 * answered from a script. The database tests build invoices as Inv values, send them through
 * store, Import or ImportEInvoice, and read E_ARVE_IMP and IMP_SESS back with SQL to see what was
 * kept. Answers have to be queued before the call that shows the box, and clearShown drops earlier
 * boxes so that counts start from zero. Each database test has its own INVOICE_ID prefixes, which
 * keep its row queries off the rows of the others. The path, file name and link checks call plain
 * functions and need no fixture.
 */
#include "tests/common/einvoiceimport/earvesite.h"

#include <QDir>
#include <QFile>

namespace earveimptest
{
namespace
{

using earvesite::Inv;

// TEST_F pastes the fixture's name into the name of a generated class, so it cannot take the
// qualified earvesite::EArveSuite. This empty subclass gives the shared fixture an unqualified
// name here.
class EArveSuite : public earvesite::EArveSuite
{
};

// --- storing documents ------------------------------------------------------------------------

// A file of three invoices written by the model's writer is stored whole,
// and imported again it is asked about: "Yes to all" at the first question
// overwrites the rest without asking.
TEST_F(EArveSuite, FileIsStoredOnceAndOverwrittenWithYesToAll)
{
    // The first Inv value ends up in INVOICE_ID and the second in INVOICE_NUMBER. Everything else
    // checked below about the invoice's content is what the fixture fills in by itself.
    const QString file = writeValid(QStringLiteral("kolm.xml"),
        { Inv { QStringLiteral("F1-1"), QStringLiteral("101") },
            Inv { QStringLiteral("F1-2"), QStringLiteral("102") },
            Inv { QStringLiteral("F1-3"), QStringLiteral("103") } });
    // With a path given, Import takes that file and shows no chooser; the multi-file test passes
    // an empty path to get one.
    module->Import(esFile, file);
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_EQ(script().last().title, QStringLiteral("E-arvete import"));
    EXPECT_EQ(
        script().last().text, file + QStringLiteral(":\r\n3 arve(t) lisatud, 0 arve(t) kirjutatud üle"));

    // The column order here fixes the indices used below, and the sort makes stored[0] the invoice
    // F1-1. The inner join also drops any row without a session, so a count of three proves that
    // each invoice points to one.
    const auto stored = rows(QStringLiteral(
        "select INVOICE_NUMBER, DOCUMENT_NAME, INVOICE_DATE, TOTAL_SUM, VAL_KOOD, SRC_TYPE_ID, "
        "TEE_DOK_KANNE, "
        "IMPORTED, S.IMP_TYYP, S.IMP_FILE_NAME, S.FINISHED, E_ARVE_XML from E_ARVE_IMP E join IMP_SESS S on "
        "S.IMP_SESS_ID = E.IMP_SESS_ID where INVOICE_ID starting with 'F1-' order by INVOICE_ID"));
    // Has to be an ASSERT: the lines below index into the result and must not run on a shorter
    // one.
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0][0].toString(), QStringLiteral("101"));
    EXPECT_EQ(stored[0][1].toString(), QStringLiteral("Arve"));
    EXPECT_EQ(stored[0][2].toDate(), QDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(stored[0][3].toDouble(), 12.5);
    // Trimmed so that padding in the currency column does not decide the comparison.
    EXPECT_EQ(stored[0][4].toString().trimmed(), QStringLiteral("EUR"));
    EXPECT_EQ(stored[0][5].toInt(), esFile);
    // 1 marks a row that is up for posting; the refetch test sets it to 0 for a row the user has
    // set aside.
    EXPECT_EQ(stored[0][6].toInt(), 1);
    EXPECT_FALSE(stored[0][7].isNull()) << "the database stamps the import";
    EXPECT_EQ(stored[0][8].toInt(), esFile);
    EXPECT_EQ(stored[0][9].toString(), file);
    EXPECT_FALSE(stored[0][10].isNull());
    EXPECT_TRUE(stored[0][11].toString().startsWith(QStringLiteral("<Invoice")))
        << "one invoice, not the file";

    // The box of the first import is dropped here, so boxes[0] below is the question and boxes[1]
    // the summary.
    script().clearShown();
    script().answer(ui::mrYesToAll);
    module->Import(esFile, file);
    const auto boxes = script().messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, file + QStringLiteral(":\r\narve nr '101' on juba olemas, kirjutame üle?"));
    // The whole button set is compared, so adding or removing a choice in the overwrite question
    // breaks this line.
    EXPECT_EQ(boxes[0].buttons, ui::mbYes | ui::mbNo | ui::mbAbort | ui::mbNoToAll | ui::mbYesToAll);
    EXPECT_EQ(boxes[1].text, file + QStringLiteral(":\r\n0 arve(t) lisatud, 3 arve(t) kirjutatud üle"));
    // Still three rows, not six: overwriting replaces the stored invoice instead of adding a
    // second one with the same id.
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from E_ARVE_IMP where INVOICE_ID starting with 'F1-'")).toInt(),
        3);
}

// The answers to the overwrite question, one document of three stored
// invoices each time.
TEST_F(EArveSuite, OverwriteAnswersDecideInvoiceByInvoice)
{
    // Answers are used up in invoice order. OA says No, Yes, No: three questions and one row
    // overwritten. OB says "No to all" at the first invoice, so one question covers all three and
    // nothing is overwritten. OC accepts the first and aborts at the second: two questions, and
    // the whole document is refused.
    const struct {
        const char *prefix;
        std::vector<int> answers;
        int questions;
        const char *summary; // empty: the document was refused
    } cases[] = {
        { "OA", { ui::mrNo, ui::mrYes, ui::mrNo }, 3, "0 arve(t) lisatud, 1 arve(t) kirjutatud üle" },
        { "OB", { ui::mrNoToAll }, 1, "0 arve(t) lisatud, 0 arve(t) kirjutatud üle" },
        { "OC", { ui::mrYes, ui::mrAbort }, 2, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.prefix);
        const QString p = QLatin1String(c.prefix);
        const std::vector<Inv> invoices = { Inv { p + QStringLiteral("-1"), p + QStringLiteral("1") },
            Inv { p + QStringLiteral("-2"), p + QStringLiteral("2") },
            Inv { p + QStringLiteral("-3"), p + QStringLiteral("3") } };
        // Seeds the three invoices, so that the import below finds each of them already there and
        // has a reason to ask.
        ASSERT_TRUE(store(invoices, esFile));
        // The stored rows are told from the ones the second run would write.
        companySql(QStringLiteral(
            "update E_ARVE_IMP set INVOICE_CONTENT_TEXT = 'vana' where INVOICE_ID starting with '%1'")
                       .arg(p));
        script().clearShown();
        for (int a : c.answers)
            script().answer(a);
        QString summary;
        // Because a summary place is passed, the result goes into that string and not into a box.
        // The boxes counted below are therefore the questions alone.
        const bool ok = module->ImportEInvoice(
            document(invoices), esFile, &summary, QString(), QStringLiteral("uus.xml"));
        EXPECT_EQ(int(script().messages().size()), c.questions);
        // Looks at the first character of the summary: an empty string stands for a refused
        // document, as in OC.
        EXPECT_EQ(ok, *c.summary != 0);
        if (ok)
            EXPECT_EQ(summary, QString::fromUtf8(c.summary));
        else
            EXPECT_EQ(summary, QStringLiteral("E-arvete import katkestati"));
        // "is distinct from" also counts rows whose text has become null. A plain <> would skip
        // those and miss an overwritten row.
        const int changed
            = value(QStringLiteral("select count(*) from E_ARVE_IMP where INVOICE_ID starting with '%1' "
                                   "and INVOICE_CONTENT_TEXT is distinct from 'vana'")
                        .arg(p))
                  .toInt();
        // Expects 1 for OA and 0 for OB and OC. For OC this shows that the Yes given before the
        // abort is undone too: the first row still reads 'vana'.
        EXPECT_EQ(
            changed, QString::fromUtf8(c.summary).contains(QStringLiteral("1 arve(t) kirjutatud")) ? 1 : 0);
    }
}

// A refused document stores nothing, not even its session, also when the
// invoices before the faulty one were fine.
TEST_F(EArveSuite, RefusedDocumentsStoreNothing)
{
    // Takes the invoice by value and returns the changed copy, so a foreign buyer can be written
    // straight into the table below.
    auto regOf = [](Inv inv, const QString &reg) {
        inv.buyerRegNr = reg;
        return inv;
    };
    // A registration number of nothing but spaces has to count as missing, just like an empty one.
    Inv noSeller { QStringLiteral("RF5-2"), QStringLiteral("R52") };
    noSeller.sellerRegNr = QStringLiteral("  ");
    // A day-first date is refused, not interpreted, and the error quotes it back as it was
    // written.
    Inv badDate { QStringLiteral("RF6-2"), QStringLiteral("R62") };
    badDate.date = QStringLiteral("5.3.2024");
    // The footer value is the invoice count that the document claims: "count" holds three invoices
    // but claims 2. Case "1.0" has no footer either, yet expects the version error, so the version
    // has to be checked before the footer. In "not ours", "no seller", "twice" and "date" the
    // fault sits in the second invoice, after one that is fine by itself.
    const struct {
        const char *name;
        std::vector<Inv> invoices;
        int footer;
        bool withFooter;
        QString version;
        QString error;
    } cases[] = {
        { "count",
            { Inv { QStringLiteral("RF1-1"), QStringLiteral("R11") },
                Inv { QStringLiteral("RF1-2"), QStringLiteral("R12") },
                Inv { QStringLiteral("RF1-3"), QStringLiteral("R13") } },
            2, true, EInvoiceVersion, QStringLiteral("Vigane fail") },
        { "no footer", { Inv { QStringLiteral("RF2-1"), QStringLiteral("R21") } }, 1, false, EInvoiceVersion,
            QStringLiteral("Vigane fail") },
        { "1.0", { Inv { QStringLiteral("RF3-1"), QStringLiteral("R31") } }, 1, false, QStringLiteral("1.0"),
            QStringLiteral("E-arve versioon 1.0 ei ole toetatud") },
        { "2.0", { Inv { QStringLiteral("RF7-1"), QStringLiteral("R71") } }, 1, true, QStringLiteral("2.0"),
            QStringLiteral("E-arve versioon 2.0 ei ole toetatud") },
        { "not ours",
            { Inv { QStringLiteral("RF4-1"), QStringLiteral("R41") },
                regOf(Inv { QStringLiteral("RF4-2"), QStringLiteral("R42") }, QStringLiteral("99999999")) },
            2, true, EInvoiceVersion,
            QStringLiteral("Arve pole mõeldud meile: arve saaja reg.number erineb") },
        { "no seller", { Inv { QStringLiteral("RF5-1"), QStringLiteral("R51") }, noSeller }, 2, true,
            EInvoiceVersion, QStringLiteral("Arvel puudub müüja registrikood: Arve nr R52") },
        { "twice",
            { Inv { QStringLiteral("RF8-1"), QStringLiteral("R81") },
                Inv { QStringLiteral("RF8-1"), QStringLiteral("R81") } },
            2, true, EInvoiceVersion,
            QStringLiteral("Vigane fail: Arve nr R81: sama arve on failis mitu korda") },
        { "date", { Inv { QStringLiteral("RF6-1"), QStringLiteral("R61") }, badDate }, 2, true,
            EInvoiceVersion, QStringLiteral("Vigane fail: Arve nr R62: vigane arve kuupäev '5.3.2024'") },
    };
    // Other tests may have left sessions behind, so the count is compared with its own earlier
    // value and not with zero.
    const int sessions = value(QStringLiteral("select count(*) from IMP_SESS")).toInt();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        IXMLE_Invoice root = document(c.invoices, c.footer, c.withFooter, c.version);
        QString summary;
        EXPECT_FALSE(module->ImportEInvoice(root, esFile, &summary, QString(), QStringLiteral("x.xml")));
        EXPECT_EQ(summary, c.error);
        // The first four characters of the first id, such as "RF5-" from "RF5-1", cover all
        // invoices of the case. The good one before the faulty one is thus included in the zero.
        EXPECT_EQ(value(QStringLiteral("select count(*) from E_ARVE_IMP where INVOICE_ID starting with '%1'")
                            .arg(c.invoices.front().id.left(4)))
                      .toInt(),
            0);
    }
    // Checked once after the loop, which is enough because every case in it is refused: a session
    // left by any of them would raise the count.
    EXPECT_EQ(value(QStringLiteral("select count(*) from IMP_SESS")).toInt(), sessions);
    EXPECT_FALSE(module->trEArveImp.Active()) << "a transaction the call started ends with it";

    // Without a summary place the error is the document's own box.
    script().clearShown();
    // Case 0 again, three invoices against a footer of 2, but with no summary place. The same
    // error text must then appear in exactly one box with the error title.
    EXPECT_FALSE(module->ImportEInvoice(
        document(cases[0].invoices, 2), esFile, nullptr, QString(), QStringLiteral("x.xml")));
    EXPECT_EQ(script().titles(), QStringList { ui::titleError() });
    EXPECT_EQ(script().texts(), QStringList { QStringLiteral("Vigane fail") });
}

// An invoice without a usable document name is stored under a word chosen by its type:
// "kreeditarve" for CRE and "arve" for DEB.
TEST_F(EArveSuite, DocumentNameFallsBackToTheKindOfInvoice)
{
    // The two invoices cover both forms of a missing name: this one is empty, the debit one is
    // only spaces. The debit invoice keeps the type that Inv starts with, which the query shows to
    // be DEB.
    Inv credit { QStringLiteral("DN-1"), QStringLiteral("DN1") };
    credit.type = QStringLiteral("CRE");
    credit.documentName.clear();
    Inv debit { QStringLiteral("DN-2"), QStringLiteral("DN2") };
    debit.documentName = QStringLiteral("  ");
    ASSERT_TRUE(store({ credit, debit }, esFile));
    EXPECT_EQ(rows(QStringLiteral(
                  "select DOCUMENT_NAME, INVOICE_TYPE from E_ARVE_IMP where INVOICE_ID starting with 'DN-' "
                  "order by INVOICE_ID")),
        (QList<QVariantList> { { QStringLiteral("kreeditarve"), QStringLiteral("CRE") },
            { QStringLiteral("arve"), QStringLiteral("DEB") } }));
}

// Who asks about an invoice that is there already: the operator's own rows
// come back from the operator silently, a deleted session's rows silently
// move to the new session, anything else is asked about.
TEST_F(EArveSuite, ExistingInvoicesAskedAboutByOrigin)
{
    // Each row stores one invoice twice, under the first and then the second origin. OR-2 and OR-3
    // change origin in opposite directions and both ask. OR-4 repeats the file origin, which would
    // normally ask, but its session is deleted in between, so it must stay silent.
    const struct {
        const char *id;
        int firstOrigin, secondOrigin;
        bool deleteSession;
        bool asked;
    } cases[] = {
        { "OR-1", esOperator, esOperator, false, false },
        { "OR-2", esFile, esOperator, false, true },
        { "OR-3", esOperator, esFile, false, true },
        { "OR-4", esFile, esFile, true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const Inv inv { QLatin1String(c.id), QLatin1String(c.id) };
        ASSERT_TRUE(store({ inv }, c.firstOrigin));
        // Read before the session is deleted and the invoice stored again, because the last check
        // of the loop needs the original session to compare with.
        const int firstSession
            = value(QStringLiteral("select IMP_SESS_ID from E_ARVE_IMP where INVOICE_ID = '%1'").arg(inv.id))
                  .toInt();
        // Deleting a session only stamps its DELETED column. The session and its invoice rows stay
        // in the tables, so the second import does find the invoice.
        if (c.deleteSession)
            companySql(
                QStringLiteral("update IMP_SESS set DELETED = current_timestamp where IMP_SESS_ID = %1")
                    .arg(firstSession));
        script().clearShown();
        // An answer is queued only where a question is expected; the count below then confirms
        // whether one was shown.
        if (c.asked) script().answer(ui::mrYes);
        ASSERT_TRUE(store({ inv }, c.secondOrigin));
        EXPECT_EQ(script().messages().size(), c.asked ? 1u : 0u);
        const auto row
            = rows(QStringLiteral("select SRC_TYPE_ID, IMP_SESS_ID from E_ARVE_IMP where INVOICE_ID = '%1'")
                       .arg(inv.id));
        ASSERT_EQ(row.size(), 1);
        // The origin follows the latest import even where the session does not: OR-3 ends with
        // esFile as its source but stays in the session of the operator's run.
        EXPECT_EQ(row[0][0].toInt(), c.secondOrigin);
        // A live session keeps its row; a deleted one hands it to the new one.
        EXPECT_EQ(row[0][1].toInt() != firstSession, c.deleteSession);
    }
}

// The operator hands back every invoice whose state changed, those whose
// number we registered included: fetched again, a row the user set aside or
// one made into an entry is not put back for posting.
TEST_F(EArveSuite, OperatorRefetchDoesNotBringBackSetAsideOrMadeRows)
{
    // Two entries for the rows below to point at: 9101 with state 0 is a live one, 9102 with state
    // 2 a deleted one. They are inserted first so that both exist when KANDE_HEAD_ID is set.
    companySql(QStringLiteral("insert into KANDE_HEAD (HEAD_ID, KANDE_NR, STATE) values (9101, 9101, 0)"));
    companySql(QStringLiteral("insert into KANDE_HEAD (HEAD_ID, KANDE_NR, STATE) values (9102, 9102, 2)"));
    // setUp is a piece of an SQL SET list, and active is the TEE_DOK_KANNE value expected
    // afterwards. RE-3 expects 1 only because its set-up never touches that column; what shows
    // that the row was left alone is its unchanged IMPORTED stamp. RE-4 points to a deleted entry
    // and is treated like the untouched RE-1.
    const struct {
        const char *id;
        const char *setUp; // run on the stored row
        int active; // after the fetch
        bool restamped;
    } cases[] = {
        { "RE-1", "", 1, true }, { "RE-2", "TEE_DOK_KANNE = 0", 0, false },
        { "RE-3", "KANDE_HEAD_ID = 9101", 1, false },
        { "RE-4", "KANDE_HEAD_ID = 9102", 1, true }, // its entry was deleted
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        Inv inv { QLatin1String(c.id), QLatin1String(c.id) };
        ASSERT_TRUE(store({ inv }, esOperator));
        const QString assignments = QLatin1String(c.setUp);
        // The old stamp makes a new one recognisable. The comma is added only when there is a
        // set-up: RE-2 gives "IMPORTED = '2020-01-01 10:00:00', TEE_DOK_KANNE = 0", while RE-1
        // sets IMPORTED alone and must not end in a comma.
        companySql(
            QStringLiteral("update E_ARVE_IMP set IMPORTED = '2020-01-01 10:00:00'%1 where INVOICE_ID = '%2'")
                .arg(assignments.isEmpty() ? QString() : QStringLiteral(", ") + assignments, inv.id));
        // The second fetch carries another sum, so a row whose content was updated can be told
        // from one that was skipped altogether.
        inv.sum = QStringLiteral("99.00");
        script().clearShown();
        ASSERT_TRUE(store({ inv }, esOperator));
        EXPECT_EQ(script().messages().size(), 0u) << "no question for the operator's own row";
        const auto row = rows(QStringLiteral(
            "select TEE_DOK_KANNE, IMPORTED, TOTAL_SUM from E_ARVE_IMP where INVOICE_ID = '%1'")
                                  .arg(inv.id));
        ASSERT_EQ(row.size(), 1);
        EXPECT_EQ(row[0][0].toInt(), c.active);
        // Comparing only the year keeps the check independent of the exact time at which the
        // database stamps the row.
        EXPECT_EQ(row[0][1].toDateTime().date().year() != 2020, c.restamped);
        EXPECT_DOUBLE_EQ(row[0][2].toDouble(), 99.0) << "the content is the operator's latest";
    }
}

// --- sessions and bookmarks -------------------------------------------------------------------

TEST_F(EArveSuite, BookmarkIsTheNewestLiveSessionsOfTheOrigin)
{
    // Two operator sessions are followed by a file session. The file session is the newest of all,
    // so a lookup that ignored the origin would return its bookmark and fail the first check.
    QString bookmark;
    ASSERT_TRUE(store({ Inv { QStringLiteral("BM-1"), QStringLiteral("BM1") } }, esOperator,
        QStringLiteral("2024-01-01T00:00:00")));
    ASSERT_TRUE(store({ Inv { QStringLiteral("BM-2"), QStringLiteral("BM2") } }, esOperator,
        QStringLiteral("2024-02-01T00:00:00")));
    ASSERT_TRUE(store({ Inv { QStringLiteral("BM-3"), QStringLiteral("BM3") } }, esFile,
        QStringLiteral("faili järjehoidja")));
    ASSERT_TRUE(module->GetLastBookmark(esOperator, bookmark));
    EXPECT_EQ(bookmark, QStringLiteral("2024-02-01T00:00:00"));

    // A run that stores nothing makes no session and keeps the bookmark.
    ASSERT_TRUE(store({}, esOperator, QStringLiteral("2024-03-01T00:00:00")));
    // The run with an empty list succeeds but must not move the bookmark on to March.
    ASSERT_TRUE(module->GetLastBookmark(esOperator, bookmark));
    EXPECT_EQ(bookmark, QStringLiteral("2024-02-01T00:00:00"));
    // A refused one neither.
    EXPECT_FALSE(module->ImportEInvoice(
        document({ Inv { QStringLiteral("BM-4"), QStringLiteral("BM4") } }, 5), esOperator, &bookmark,
        QStringLiteral("2024-04-01T00:00:00"), QStringLiteral("https://operaator")));
    // The refused call above, one invoice against a footer of 5, was given bookmark as its summary
    // place, so the variable now holds an error text. The comparison can only pass if
    // GetLastBookmark fills it again.
    ASSERT_TRUE(module->GetLastBookmark(esOperator, bookmark));
    EXPECT_EQ(bookmark, QStringLiteral("2024-02-01T00:00:00"));

    // A deleted session's bookmark no longer counts: the next run asks from
    // the one before.
    companySql(QStringLiteral(
        "update IMP_SESS set DELETED = current_timestamp where IMP_BOOKMARK = '2024-02-01T00:00:00'"));
    // With the February session deleted, the January one is the newest live operator session.
    ASSERT_TRUE(module->GetLastBookmark(esOperator, bookmark));
    EXPECT_EQ(bookmark, QStringLiteral("2024-01-01T00:00:00"));
    // A session also records the user who ran the import.
    EXPECT_EQ(value(QStringLiteral("select MADE_BY from IMP_SESS where IMP_BOOKMARK = '2024-01-01T00:00:00'"))
                  .toString(),
        dm->UserName);
}

// Several files in one run: a refused one is reported in the run's text and
// the user chooses whether to go on.
TEST_F(EArveSuite, MultiFileRunReportsEachFileAndAsksAfterAFailure)
{
    // The footer claims 3 invoices where there is one, so this file parses but is refused. It goes
    // first in the list so that the run has a next file to ask about.
    const QString bad = writeRaw(
        QStringLiteral("m1.xml"), document({ Inv { QStringLiteral("MF-1"), QStringLiteral("M1") } }, 3));
    const QString good
        = writeValid(QStringLiteral("m2.xml"), { Inv { QStringLiteral("MF-2"), QStringLiteral("M2") } });

    // Answers are queued in the order they are needed: the chooser opens first because the path is
    // empty, then mrOk tells the run to go on after the bad file.
    script().answerFiles({ bad, good }).answer(ui::mrOk);
    module->Import(esFile, QString());
    auto boxes = script().messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].kind, ui::mtError);
    EXPECT_EQ(boxes[0].text,
        bad + QStringLiteral(":\r\nVIGA: Vigane fail\r\n\r\nJätame vahele ja proovime järgmist?"));
    // The closing text has one line for each file in the order chosen, with failures and counts
    // together. The refused file did not keep the good one from being stored.
    EXPECT_EQ(boxes[1].text,
        QStringLiteral("* %1: VIGA: Vigane fail\r\n* %2: 1 arve(t) lisatud, 0 arve(t) kirjutatud üle")
            .arg(bad, good));
    // The chooser then starts where the last files were.
    EXPECT_EQ(module->OpenDialog1.folder, QFileInfo(bad).absolutePath());
    script().clearShown();
    // Cancel ends the run before the good file is reached. MF-2 is stored by now, so going on
    // would have brought up the overwrite question as a further box.
    script().answerFiles({ bad, good }).answer(ui::mrCancel);
    module->Import(esFile, QString());
    EXPECT_EQ(script().messages().size(), 1u) << "cancelled after the first file: no run text";

    // An unreadable file ends the run with the reader's error.
    const QString broken = QDir(dir.path()).filePath(QStringLiteral("katki.xml"));
    // The elements written here are never closed, so the file is not well-formed XML. It is closed
    // before the import so that the content is on disk when it is read.
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<E_Invoice><Header>");
    f.close();
    // Unlike a refused document, which becomes a text or a box, a file that cannot be parsed
    // leaves Import as an exception that the caller has to handle.
    EXPECT_THROW(module->Import(esFile, broken), EEInvoiceError);
}

// --- paths into an invoice ----------------------------------------------------------------------

TEST(EArvePaths, FindAndNextFollowThePathLanguage)
{
    // The layout carries the edge cases: the extension that is looked up is not the first, one
    // extensionId contains a dot, one text has spaces around it, and the middle item group has no
    // ItemEntry.
    const IXMLDocument doc = TXMLDocument::LoadFromXML(QByteArrayLiteral(
        "<Invoice invoiceId=\"I-1\">"
        "<InvoiceInformation><Type type=\"DEB\"/><DocumentName>Arve</DocumentName>"
        "<Extension extensionId=\"muu\"><InformationContent>ei</InformationContent></Extension>"
        "<Extension extensionId=\"eakInvoiceURL\"><InformationContent> https://e.ee/x "
        "</InformationContent></Extension>"
        "<Extension extensionId=\"a.b\"><InformationContent>punktiga</InformationContent></Extension>"
        "</InvoiceInformation>"
        "<InvoiceItem>"
        "<InvoiceItemGroup><ItemEntry><Description>r1</Description></ItemEntry>"
        "<ItemEntry><Description>r2</Description></ItemEntry><ItemEntry><Description>r3</Description></"
        "ItemEntry>"
        "</InvoiceItemGroup>"
        "<InvoiceItemGroup><GroupDescription>tühi</GroupDescription></InvoiceItemGroup>"
        "<InvoiceItemGroup><ItemEntry><Description>r4</Description></ItemEntry>"
        "<ItemEntry><Description>r5</Description></ItemEntry></InvoiceItemGroup>"
        "</InvoiceItem></Invoice>"));
    const IXMLNode invoice = doc->DocumentElement();
    // A dot steps down to a child element or an attribute, and without a filter the first match
    // wins, hence "ei" for the plain Extension path. A bracket filter compares an attribute or a
    // child's text; its value may stand in double, single or no quotes, and a dot inside it does
    // not split the path. Found text keeps its spaces. Nothing lies below an attribute, and an
    // empty path finds nothing.
    const struct {
        const char *path;
        const char *text; // nullptr: nothing found
    } cases[] = {
        { "InvoiceInformation.DocumentName", "Arve" },
        { "invoiceId", "I-1" },
        { "InvoiceInformation.Type.type", "DEB" },
        { "InvoiceInformation.Extension.InformationContent", "ei" },
        { "InvoiceInformation.Extension[extensionId=\"eakInvoiceURL\"].InformationContent",
            " https://e.ee/x " },
        { "InvoiceInformation.Extension[extensionId='eakInvoiceURL'].InformationContent",
            " https://e.ee/x " },
        { "InvoiceInformation.Extension[extensionId= eakInvoiceURL ].InformationContent",
            " https://e.ee/x " },
        { "InvoiceInformation.Extension[extensionId=\"a.b\"].InformationContent", "punktiga" },
        { "InvoiceInformation.Extension[extensionId=\"puudub\"].InformationContent", nullptr },
        { "InvoiceInformation.Extension[InformationContent=\"ei\"].extensionId", "muu" },
        { "InvoiceInformation.Puudub", nullptr },
        { "InvoiceInformation.Type.type.veel", nullptr },
        { "InvoiceItem.InvoiceItemGroup.ItemEntry.Description", "r1" },
        { "", nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const IXMLNode found = FindXmlNode(invoice, QString::fromUtf8(c.path));
        // A path without a match gives an empty node, so the text must not be read for these
        // cases.
        if (!c.text) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(found->Text(), QString::fromUtf8(c.text));
    }

    // A walk of the item rows passes from one group to the next, over a
    // group without rows.
    const QString rowsPath = QStringLiteral("InvoiceItem.InvoiceItemGroup.ItemEntry");
    QStringList walked;
    // The full path tells NextXmlNode how far it may climb. After r3 the first group is used up,
    // so it goes back to the groups, skips the one without an ItemEntry and continues with r4.
    for (IXMLNode row = FindXmlNode(invoice, rowsPath); row; row = NextXmlNode(row, rowsPath))
        walked << FindXmlNode(row, QStringLiteral("Description"))->Text();
    EXPECT_EQ(walked, QStringList({ "r1", "r2", "r3", "r4", "r5" }));
    // Without the path the walk stays in the first group.
    walked.clear();
    // A path of one step leaves no level to climb to, so the walk ends with the last ItemEntry
    // beside r3.
    for (IXMLNode row = FindXmlNode(invoice, rowsPath); row;
         row = NextXmlNode(row, QStringLiteral("ItemEntry")))
        walked << FindXmlNode(row, QStringLiteral("Description"))->Text();
    EXPECT_EQ(walked, QStringList({ "r1", "r2", "r3" }));
    // Starting from an attribute, which has no following rows, the walk ends at once.
    EXPECT_FALSE(NextXmlNode(FindXmlNode(invoice, QStringLiteral("invoiceId")), rowsPath));
}

// --- attachments and links ---------------------------------------------------------------------

TEST(EArveAttachments, OnlyTheBaseNameAndOnlyDocumentsAndWebAddresses)
{
    // Both kinds of slash and a drive prefix such as "C:" end the folder part, whatever system the
    // test runs on. A leading dot stays, so ".bashrc" is a valid result, while "kaust/" and ".."
    // leave no file name and give an empty string.
    const struct {
        const char *name, *base;
    } names[] = {
        { "arve.pdf", "arve.pdf" },
        { "../../.bashrc", ".bashrc" },
        { "/etc/passwd", "passwd" },
        { "..\\..\\Windows\\win.ini", "win.ini" },
        { "C:arve.pdf", "arve.pdf" },
        { "kaust/", "" },
        { "..", "" },
        { "", "" },
    };
    for (const auto &n : names)
        EXPECT_EQ(EArveAttachmentBaseName(QString::fromUtf8(n.name)), QString::fromUtf8(n.base)) << n.name;

    // The extension is compared without regard to case, so "a.PDF" passes like "a.pdf".
    for (const char *open : { "a.pdf", "a.PDF", "pilt.png", "pilt.jpeg", "skann.tiff" })
        EXPECT_TRUE(EArveAttachmentOpenable(QLatin1String(open))) << open;
    // Only the last extension counts, which is why "a.pdf.exe" is refused, and "pdf" without a dot
    // has no extension at all.
    for (const char *closed : { "a.exe", "a.sh", "a.desktop", "a.html", "pdf", "a.pdf.exe" })
        EXPECT_FALSE(EArveAttachmentOpenable(QLatin1String(closed))) << closed;

    // Upper case in the scheme and spaces around the address do not matter.
    for (const char *open : { "https://e.ee/x", "HTTP://e.ee", " https://e.ee " })
        EXPECT_TRUE(EArveLinkOpenable(QLatin1String(open))) << open;
    // Any scheme but http and https is refused, and so is a plain path that has no scheme.
    for (const char *closed :
        { "file:///etc/passwd", "/home/x/a.sh", "javascript:alert(1)", "smb://x/y", "ftp://x" })
        EXPECT_FALSE(EArveLinkOpenable(QLatin1String(closed))) << closed;
}

// An attachment saved into the documents folder is remembered by its name
// there and opened from it the next time without a question; the name the
// operator gave it cannot lead the proposal out of the folder.
TEST_F(EArveSuite, SavedAttachmentIsRememberedRelativeToTheDocumentsFolder)
{
    // The documents folder has to exist and be set before SaveAttachment runs, because both the
    // proposal and the remembered name refer to it.
    const QString docs = QDir(dir.path()).filePath(QStringLiteral("dokumendid"));
    ASSERT_TRUE(QDir().mkpath(docs));
    setDocDir(docs);
    ASSERT_TRUE(store({ Inv { QStringLiteral("AT-1"), QStringLiteral("AT1") } }, esOperator));
    // The attachment is written straight into the row, under a name that climbs out of the folder.
    // The hex literal holds the five bytes that the saved file is compared with below.
    companySql(QStringLiteral("update E_ARVE_IMP set E_ARVE_ATTACH_FILENAME = '../../../tmp/arve.pdf', "
                              "E_ARVE_ATTACH_BIN = x'255044462d' where INVOICE_ID = 'AT-1'"));
    // Opened after the update so that the list sees the attachment. SaveAttachment works on the
    // list's current row, so Locate has to succeed first.
    db::Query &list = openList();
    ASSERT_TRUE(list.Locate(QStringLiteral("INVOICE_ID"), QStringLiteral("AT-1")));

    const QString chosen = QDir(docs).filePath(QStringLiteral("arve.pdf"));
    script().answerFile(chosen);
    EXPECT_EQ(module->SaveAttachment(list), chosen);
    // Guards the front() call below, which must not be used on an empty list.
    ASSERT_FALSE(script().shown().empty());
    // The proposed name is only "arve.pdf": the "../../../tmp/" part of the stored name is gone
    // before the user sees it.
    EXPECT_EQ(script().shown().front().value, QStringLiteral("arve.pdf"));
    QFile saved(chosen);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArrayLiteral("%PDF-"));
    // The column keeps the name relative to the documents folder and not the full path that was
    // chosen.
    EXPECT_EQ(value(QStringLiteral("select E_ARVE_ATTACH_SAVENAME from E_ARVE_IMP where INVOICE_ID = 'AT-1'"))
                  .toString(),
        QStringLiteral("arve.pdf"));

    script().clearShown();
    // No answer is queued this time. The same path has to come from the remembered name, joined to
    // the documents folder, and from the file that the first call left there.
    EXPECT_EQ(module->SaveAttachment(list), chosen);
    EXPECT_TRUE(script().shown().empty()) << "the saved file is opened again without asking";
}

} // namespace
} // namespace earveimptest
