// One warehouse document printed or saved as PDF from a list's current row,
// in Norvic started on the demo company: the print and the PDF each logged,
// a document not valid refused, a PDF without a file name doing nothing;
// the kind's print form chosen by the partner's language; and the PDFs of
// a reminder letter's invoices written under their file names.

#include "common/dbcore/maindata.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/documents/ldokbatchout.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/mail/ldokmail.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace ldokprinttest
{
namespace
{

using warehouse::TdmLDokDesktop;

// Puts its own sink in place of the current one for as long as it lives, so prints end as noted
// copy counts. The sink holds this object's address, so the object must stay where it was built,
// neither copied nor moved.
struct PrintCatcher {
    std::vector<int> copies;
    report::PrintSink previous;
    PrintCatcher()
    {
        // The setter hands back the sink it replaces; it is kept so that the destructor can
        // restore it, which also lets catchers nest.
        previous
            = report::setPrintSink([this](report::Report &r) { copies.push_back(r.PrinterSettings.Copies); });
    }
    ~PrintCatcher() { report::setPrintSink(previous); }
};

// Lets pdfinfo parse the file and takes exit code 0 as proof. If the tool cannot be started, or
// runs over 20 seconds, the wait fails and the answer is false, so the tests that call this need
// pdfinfo installed.
bool pdfOpens(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { path });
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class LDokPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
        // The lowest PART_ID among the Estonian customers, so each run picks the same partner.
        // Without such a row the assertion stops the test before its body.
        const auto rows = norvic.companyRows(QStringLiteral(
            "SELECT FIRST 1 KOOD FROM PARTNER WHERE KLIENT = 1 AND RIIGI_KOOD = 'EE' ORDER BY PART_ID"));
        ASSERT_EQ(rows.size(), 1);
        customer = rows[0][0].toString().trimmed();
        // Boxes shown while the program was starting are dropped, so that seen() holds just what
        // the test itself brought up.
        norvic.boxes().clearSeen();
    }
    void TearDown() override
    {
        // The query goes before the transaction, because it was given a raw pointer to it.
        found.reset();
        findTr.reset();
        module.reset();
    }

    // A sale with one row; confirmed unless asked otherwise.
    int sale(bool confirm = true)
    {
        // The new module is built before the assignment frees the one from an earlier sale, so for
        // a moment both exist. After it, the module belongs to the latest sale.
        module = std::make_unique<TdmLDokDesktop>(*dmTolvarMainData, *dmLaduMainData);
        const int id = module->CreateLDok(QStringLiteral("MYYK"));
        if (id <= 0) return id;
        // A field typed in may post its row; each edit starts afresh.
        auto head = [&](const char *name) -> db::Field & {
            if (!module->quLDokHead.Editing()) module->quLDokHead.Edit();
            return *module->quLDokHead.FieldByName(QLatin1String(name));
        };
        // The partner is entered by its code, as text, although the field is named PART_ID.
        head("PART_ID").setText(customer);
        head("LAHTE_LADU").setAsInteger(1);
        module->quLDokHead.Post();
        auto cell = [&](const char *name) -> db::Field & {
            if (!module->quLDokRead.Editing()) module->quLDokRead.Edit();
            return *module->quLDokRead.FieldByName(QLatin1String(name));
        };
        module->quLDokRead.Append();
        cell("ART_ID").setText(QStringLiteral("PRUSS50"));
        cell("KOGUS").setAsFloat(2);
        // Typing the quantity may already have posted the row, hence the look at the state before
        // posting.
        if (module->quLDokRead.Editing()) module->quLDokRead.Post();
        if (confirm) {
            // An EXPECT, since a fatal gtest assertion returns without a value and cannot stand in
            // a function returning int. PostLDok answers 0 for success.
            EXPECT_EQ(module->PostLDok(), 0);
        }
        return id;
    }

    // The document as a list row, with the columns the print reads.
    db::Query &find(int id, const QString &kind = QStringLiteral("LH.TEH_LIIK_KOOD"))
    {
        // The old query is freed before its transaction is replaced. The reference returned by an
        // earlier call dies here, so a test must not use a row after asking for the next one.
        found.reset();
        findTr = std::make_unique<db::Transaction>(&dmTolvarMainData->dbFirma);
        findTr->StartTransaction();
        found = std::make_unique<db::Query>(&dmTolvarMainData->dbFirma, findTr.get());
        // The kind is spliced in as an SQL expression, not as a value: the default is a column,
        // and a literal must bring its own quotes, like 'POLE'. Each arg() fills the lowest marker
        // left, so the id goes to %1 although %2 stands earlier in the text.
        found->setSQL(QStringLiteral(
            "SELECT LH.L_DOK_HEAD_ID, LH.STATE, LH.DOK_TYYP_KOOD, %2 AS TEH_LIIK_KOOD, LH.DOK_NR, "
            "LH.DOK_TEG_NR, LH.DOK_TEG_NIMI, LH.PART_ID, P.KOOD AS PART_KOOD, P.FULL_NAME AS PART_NIMI "
            "FROM L_DOK_HEAD LH LEFT JOIN PARTNER P ON P.PART_ID = LH.PART_ID WHERE LH.L_DOK_HEAD_ID = %1")
                          .arg(id)
                          .arg(kind));
        found->Open();
        return *found;
    }

    // Ordered by the log's own id, so a later entry comes later in the list and log[1] is the
    // second thing done.
    QList<QVariantList> logRows(int headId)
    {
        return norvic.companyRows(QStringLiteral("SELECT TOIMING, SELGITUS FROM L_DOK_LOG WHERE "
                                                 "L_DOK_HEAD_ID = %1 ORDER BY L_DOK_LOG_ID")
                                      .arg(headId));
    }
    QString seen() { return norvic.boxes().seenTexts().join(QLatin1Char('\n')); }

    // Declared first and therefore destroyed last: the members below work on the company
    // connection that this one started.
    road::Norvic norvic;
    QString customer;
    testsupport::TempDir folder;
    std::unique_ptr<TdmLDokDesktop> module;
    std::unique_ptr<db::Transaction> findTr;
    std::unique_ptr<db::Query> found;
    QWidget owner;
};

TEST_F(LDokPrint, OneDocumentIsPrintedAndSavedAsPdfEachLoggedAndNothingGoesOutWithoutAFileName)
{
    const int id = sale();
    db::Query &row = find(id);
    PrintCatcher printer;

    EXPECT_EQ(warehouse::PrintLDok(&owner, row, 7), 1);
    // Seven copies were asked for and the sink got one report set to five. The copies travel as a
    // number on a single print, not as repeated prints.
    EXPECT_EQ(printer.copies, (std::vector<int> { 5 }));
    // A print is logged with action 3 and a null explanation; the PDF further down is logged with
    // action 5 and its path.
    EXPECT_EQ(logRows(id), (QList<QVariantList> { { 3, QVariant() } }));

    // No copies print nothing and log nothing.
    EXPECT_EQ(warehouse::PrintLDok(&owner, row, 0), 0);
    // A PDF asked without its file neither prints nor writes.
    EXPECT_EQ(warehouse::PrintOrExportLDok(&owner, row, false, warehouse::ldoPrint | warehouse::ldoPdf, false,
                  nullptr, false, false, QString(), 2),
        0);
    // Still the one print and the one log row from above. The refused request had two copies and
    // the print flag set, so the missing file name held back the print half too.
    EXPECT_EQ(printer.copies.size(), 1u);
    EXPECT_EQ(logRows(id).size(), 1);

    const QString path = folder.path() + QStringLiteral("/arve.pdf");
    EXPECT_EQ(warehouse::ExportLDokPdf(&owner, row, path), 1);
    EXPECT_TRUE(pdfOpens(path));
    const auto log = logRows(id);
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1], (QVariantList { 5, path }));

    // With no copies the PDF asked at the same time is still written.
    const QString second = folder.path() + QStringLiteral("/teine.pdf");
    // The result counts what went out: zero copies add nothing and the PDF adds one.
    EXPECT_EQ(warehouse::PrintOrExportLDok(&owner, row, false, warehouse::ldoPrint | warehouse::ldoPdf, false,
                  nullptr, false, false, second, 0),
        1);
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(printer.copies.size(), 1u);
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen().toStdString();
}

TEST_F(LDokPrint, ADocumentNotValidIsNeitherPrintedNorSaved)
{
    const int id = sale(false);
    db::Query &row = find(id);
    // Guards the premise: a nonzero STATE is what makes this document not valid. Were it zero, the
    // refusals below would be tested on the wrong document.
    ASSERT_NE(row.FieldByName(QStringLiteral("STATE"))->AsInteger(), 0);
    PrintCatcher printer;
    const QString path = folder.path() + QStringLiteral("/arve.pdf");
    // One copy is asked for, so the 0 cannot come from an empty request.
    EXPECT_EQ(warehouse::PrintLDok(&owner, row, 1), 0);
    EXPECT_EQ(warehouse::ExportLDokPdf(&owner, row, path), 0);
    EXPECT_TRUE(printer.copies.empty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(logRows(id).isEmpty());
}

TEST_F(LDokPrint, TheKindIsFoundWithItsFlagsAndAnUnknownKindIsToldOfAndSkipped)
{
    const int id = sale();
    // Each flag starts as the opposite of what is expected, so the checks fail if the call leaves
    // either one untouched.
    bool receipt = false, payment = true;
    TDocDesc *desc = warehouse::FindLDokPrintDesc(find(id), nullptr, &receipt, &payment);
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->TEH_LIIK_KOOD, QStringLiteral("MYYK"));
    EXPECT_TRUE(receipt);
    EXPECT_FALSE(payment);

    // The same confirmed sale, but its kind column now reads POLE, so the kind is the one thing
    // wrong with the row.
    db::Query &unknown = find(id, QStringLiteral("'POLE'"));
    // The answer is queued beforehand, because the box comes up inside the call and nobody is
    // there to press its button.
    norvic.boxes().answer(QStringLiteral("OK"));
    EXPECT_FALSE(warehouse::FindLDokPrintDesc(unknown, nullptr));
    EXPECT_TRUE(seen().contains(QStringLiteral("Ei leia dokumendikirjeldust"))) << seen().toStdString();
    // Cleared so that the message from the lookup cannot satisfy the check made after the print.
    norvic.boxes().clearSeen();
    PrintCatcher printer;
    norvic.boxes().answer(QStringLiteral("OK"));
    EXPECT_EQ(warehouse::PrintLDok(&owner, unknown, 1), 0);
    EXPECT_TRUE(printer.copies.empty());
    EXPECT_TRUE(seen().contains(QStringLiteral("Ei leia dokumendikirjeldust"))) << seen().toStdString();
    EXPECT_TRUE(logRows(id).isEmpty());
}

TEST_F(LDokPrint, ThePrintFormFollowsThePartnersLanguage)
{
    struct Case {
        const char *name;
        std::map<int, QByteArray> stored; // print-form id -> content
        int language;
        const char *expected;
    };
    // A missing form falls back one language at a time: language 2 with forms 1 and 2 stored gets
    // form 2, and language 1 with form 1 alone gets form 1.
    const Case cases[] = {
        { "main language", { { 1, "main" }, { 2, "second" }, { 3, "third" } }, 0, "main" },
        { "second language", { { 1, "main" }, { 2, "second" }, { 3, "third" } }, 1, "second" },
        { "third language", { { 1, "main" }, { 2, "second" }, { 3, "third" } }, 2, "third" },
        { "third without its form", { { 1, "main" }, { 2, "second" } }, 2, "second" },
        { "second without its form", { { 1, "main" } }, 1, "main" },
        { "no form at all", {}, 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TStockDocDescSet set { 2 };
        TDocDesc &desc = *set.Add();
        // Stands in for the stored descriptions: it serves print forms by id, and a null stream
        // says there is none. It refers to the current case, so it is good for this turn of the
        // loop.
        desc.Provider = [&](int part, int id, bool, rtl::TDateTime &, int) -> std::unique_ptr<QIODevice> {
            const auto hit = c.stored.find(id);
            if (part != ddpPrintForm || hit == c.stored.end()) return nullptr;
            auto stream = std::make_unique<QBuffer>();
            // The data has to be set before opening, since QBuffer ignores setData once it is
            // open.
            stream->setData(hit->second);
            stream->open(QIODevice::ReadOnly);
            return stream;
        };
        // The form at index i is linked to id i + 1, which gives the ids 1, 2 and 3 used as keys
        // in the cases.
        for (int i = 0; i < 3; ++i)
            desc.PrintForms[size_t(i)]->Link = { i + 1, 2 };
        db::Query row(&dmTolvarMainData->dbFirma, &dmTolvarMainData->trBaasAndmed);
        // RDB$DATABASE has a single row, so this makes one row with the language column and no
        // partner is needed.
        row.setSQL(QStringLiteral("SELECT CAST(%1 AS INTEGER) AS KASUTA_TEIST_KEELT FROM RDB$DATABASE")
                       .arg(c.language));
        row.Open();
        // Starts at a value no case uses, so a language left unset would show.
        int language = -1;
        QIODevice *stream = warehouse::GetLDokPrintFormStream(row, desc, &language);
        EXPECT_EQ(language, c.language);
        // With no form at all the stream is null, and a null QByteArray compares equal to an empty
        // one.
        EXPECT_EQ(stream ? qobject_cast<QBuffer *>(stream)->data() : QByteArray(), QByteArray(c.expected));
        row.Close();
    }
}

TEST_F(LDokPrint, AReminderLettersInvoicesGetTheirPdfsUnderTheirFileNamesEachOnce)
{
    const int first = sale(), second = sale(), editing = sale(false);
    QStringList names;
    // The expected names come from the program's own naming function, so this test ties the files
    // to that function and does not fix the name format.
    for (int id : { first, second })
        names << QDir(folder.path())
                     .filePath(
                         warehouse::MakeLDokFileNameFromDataSet(find(id), QStringLiteral(".pdf"), QString()));
    found.reset();
    findTr.reset();
    // With equal names the second PDF would replace the first, and the file count below would
    // mislead.
    ASSERT_NE(names[0], names[1]);

    // Five ids go in and two paths come out: the unconfirmed sale and the unknown id are skipped,
    // and the repeated first one is not written again. The order is that of first appearance.
    const QStringList paths
        = warehouse::MakeReminderPdfs({ first, editing, 999999999, second, first }, folder.path());
    EXPECT_EQ(paths, names);
    for (const QString &path : paths)
        EXPECT_TRUE(pdfOpens(path)) << path.toStdString();
    // Counts the files themselves, so one written for a skipped id but left out of the returned
    // list would be caught.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    // Attachments of a letter, not documents saved by the user.
    for (int id : { first, second, editing })
        EXPECT_TRUE(logRows(id).isEmpty()) << id;
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen().toStdString();
}

} // namespace
} // namespace ldokprinttest
