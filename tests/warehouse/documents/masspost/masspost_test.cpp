// One mass posting run of the warehouse program over the documents a finder
// found: every document's entry is posted and linked or, refused, cancelled,
// logged and listed without counting; documents with an entry are passed
// over unless re-posting was asked; a recalculation confirms each document
// again and stamps it; each distinct problem is asked about once and No
// ends the run with "Protsess katkestatud." last. The documents are written
// straight into the tables in one statement each, so that a run over a
// hundred of them needs no windows.

#include "common/dbcore/periodlocks.h"
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/journal/kanneprogram.h"
#include "common/masterdata/docdescs.h"
#include "common/printdata/descprovider.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/rdokdesktop.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

namespace massposttest
{
namespace
{

// A warehouse module whose opening of an editing version is refused for
// one document, as the database refuses a document another user edits.
class RefusingLDok : public TdmLDokDesktop
{
public:
    using TdmLDokDesktop::TdmLDokDesktop;
    // The number is compared without the spaces around it, and any other document goes on to the
    // real method. A refusal returns before the base class has done anything, so no editing
    // version is made.
    int EditDok() override
    {
        const db::Field *nr = quLDokHead.FindField(QStringLiteral("DOK_NR"));
        if (nr && nr->AsString().trimmed() == RefusedNr) return Refusal;
        return TdmLDokDesktop::EditDok();
    }
    QString RefusedNr;
    int Refusal = 0;
};

// What a run gave back, read before the module freed itself.
struct RunResult {
    // The defaults are those of a failed run, so a value that was not filled in cannot look like
    // success. A count of -1 means that the module was already gone when it was asked.
    bool finished = false;
    int posted = -1;
    bool freed = false;
};

// MYYK posts at once by description 800 (the total on 1200 and 4000), MYYR
// the same but forbids recalculation, OST has no posting description.
// SISSE is a cash receipt posting its amount on 1000 and 3000. Warehouse 2
// lies under a confirmed stock count far ahead.
class MassPost : public companytest::MasterDataSuite<MassPost>
{
public:
    // MYYK and MYYR share form 700 and description 800 and differ in AUT_YLEARV_KEELATUD alone, so
    // a different result between them can only come from that mark. The stock count at the end of
    // 2099 covers the dates of all the documents made here, but only in warehouse 2.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("MASSP"),
            .file = QStringLiteral("masspost.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('ARVE', 'Arve', 2)",
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('KSO', 'Kassaorder', "
                "1)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE) VALUES ('MYYK', 'Müük', 'ARVE', 1, 700, 2, 800, "
                "2, 1)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, AUT_YLEARV_KEELATUD) "
                "VALUES ('MYYR', 'Müük', 'ARVE', 1, 700, 2, 800, 2, 1, 1)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('OST', 'Ost', 'ARVE', 1, 700, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE) VALUES ('SISSE', 'Sissetulek', 'KSO', 1, 720, 2, "
                "820, 2, 1)",
                "UPDATE OR INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1200', 'Ostjad') "
                "MATCHING (KONTO_NR)",
                "UPDATE OR INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('4000', 'Müügitulu') "
                "MATCHING (KONTO_NR)",
                "UPDATE OR INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1000', 'Kassa') "
                "MATCHING (KONTO_NR)",
                "UPDATE OR INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('3000', 'Müük') "
                "MATCHING (KONTO_NR)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (900, 'Puidukoda', 1, 0)",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Poeladu')",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD) "
                "VALUES (1, '2099-12-31', 2, 'Aastalõpp', 1)",
                "INSERT INTO OMA_KASSAD (KASSA_ID, KASSA_NIMI) VALUES (1, 'Peakassa')",
            } });
    }

protected:
    // Everything the descriptions are built from is stored first: both screen forms and both
    // posting descriptions, under the ids the seeds name. Only then are the description sets
    // loaded, so a form stored after that line would not be part of them.
    void SetUp() override
    {
        // The program kind is set by a free function and belongs to no object of the fixture, so
        // TearDown has to set it back to Finance for the tests that follow.
        kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
        boxes = std::make_unique<ui::ScriptedScope>();
        MasterDataSuite::SetUp();
        LDokForm ldok;
        ldok.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
        store(QStringLiteral("EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES (:ID, 2, 'V', "
                             ":SISU) MATCHING (VORM_ID)"),
            700, saved(ldok));
        RDokForm rdok;
        // The receipts are made with SULARAHA = 1, and the form for them is marked as a cash form
        // in the same way.
        rdok.Sularaha = true;
        store(QStringLiteral("EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES (:ID, 1, 'K', "
                             ":SISU) MATCHING (VORM_ID)"),
            720, saved(rdok));
        store(QStringLiteral("KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) VALUES (:ID, 'Müük', "
                             ":SISU, CURRENT_TIMESTAMP) MATCHING (KONT_ID)"),
            800, posting("KOIK_KOKKU", "1200", "4000"));
        store(QStringLiteral("KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) VALUES (:ID, 'Kassa', "
                             ":SISU, CURRENT_TIMESTAMP) MATCHING (KONT_ID)"),
            820, posting("SUMMA", "1000", "3000"));
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
    }
    void TearDown() override
    {
        // The query works inside the transaction, so it is released first, and both go before the
        // base class tears down the database side.
        sourceQuery.reset();
        sourceTr.reset();
        MasterDataSuite::TearDown();
        boxes.reset();
        kanne::SetProgramKind(kanne::TProgramKind::Finance);
    }
    void opened() override
    {
        MasterDataSuite::opened();
        finder = std::make_unique<TdmOtsija>(*dm);
    }
    void closing() override
    {
        // Nothing of the fixture may still be using the database when the base class closes it.
        // TearDown repeats the first two resets, which do nothing on empty pointers.
        sourceQuery.reset();
        sourceTr.reset();
        finder.reset();
        MasterDataSuite::closing();
    }

    template <class Form> static QByteArray saved(Form &form)
    {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        form.SaveToStream(buffer);
        return buffer.data();
    }
    // The amount variable debited on one account and credited on the other;
    // a document of no amount makes no rows.
    static QByteArray posting(const char *amount, const char *debit, const char *credit)
    {
        ContDesc desc;
        desc.Name = QStringLiteral("Mass");
        // The entry date and the document date are both taken from DOK_KUUP, so moving a
        // document's date into a closed period moves its entry there too.
        desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
        desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
        ContVarGroup *head = AddGroup(desc, HeaderGroupName);
        // The date and the amount are declared as variables of the header group, and the rows
        // below refer to them by name.
        AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
        AddVar(*head, QLatin1String(amount), vtFloat);
        TRowDesc *d = AddRow(*head, QStringLiteral("Deebet"), QLatin1String(debit));
        d->Dsumma = QLatin1String(amount);
        // The amount is also the condition of the row. A document of 0 therefore yields neither
        // the debit nor the credit, and its entry is refused for having no rows. The tests use
        // this to get a refusal whenever they need one.
        d->UseCond = QLatin1String(amount);
        TRowDesc *k = AddRow(*head, QStringLiteral("Kreedit"), QLatin1String(credit));
        k->Ksumma = QLatin1String(amount);
        k->UseCond = QLatin1String(amount);
        return desc.SaveToBytes();
    }
    // The target holds everything after INTO: the table, the columns, the values and the matching
    // key. It has to contain the parameters :ID and :SISU, which are filled in below.
    void store(const QString &target, int id, const QByteArray &content)
    {
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        q.setSQL(QStringLiteral("UPDATE OR INSERT INTO ") + target);
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
        q.ExecQuery();
        // Committed at once, so the loading at the end of SetUp sees the row from its own
        // transaction.
        tr.Commit();
    }

    // Valid warehouse documents numbered from..to of the kind, in one
    // statement; each totals ten times its number.
    static void makeDocs(
        const char *kind, int from, int to, const char *date = "2024-03-01", int ladu = 1, int muudabLadu = 0)
    {
        // Each call of arg fills the lowest marker still left, so the order of the calls is what
        // ties the values to %1 to %6. The call with two texts fills %3 and %4 together. Both ends
        // of the range are included: 1001 to 1100 makes a hundred documents with totals from 10010
        // to 11000.
        companySql(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = %1; BEGIN WHILE (I <= %2) DO BEGIN "
            "INSERT INTO L_DOK_HEAD (DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, DOK_KUUP, "
            "PART_ID, LAHTE_LADU, VAL_KOOD, PVAL_KOOD, KOIK_KOKKU, KOIK_KOKKU_VAL, MUUDAB_LADU, MADE, "
            "MADE_BY) VALUES (:I, 'ARVE', '%3', 1, 0, '%4', 900, %5, 'EUR', 'EUR', 10 * :I, 10 * :I, %6, "
            "TIMESTAMP '2024-03-01 10:00:00', 'KOOSTAJA'); I = I + 1; END END")
                       .arg(from)
                       .arg(to)
                       .arg(QLatin1String(kind), QLatin1String(date))
                       .arg(ladu)
                       .arg(muudabLadu));
        // The insert leaves DOK_PEREKOND_ID empty, as the row's id is not known there. Afterwards
        // each new head gets its own id in it, and the heads that already have a value are left
        // alone.
        companySql(
            QStringLiteral("UPDATE L_DOK_HEAD SET DOK_PEREKOND_ID = L_DOK_HEAD_ID WHERE DOK_PEREKOND_ID "
                           "IS NULL"));
    }
    static void makeReceipts(int from, int to)
    {
        // The same loop for receipts of type SISSE, each over ten times its number into cash desk
        // 1. The amount is in SUMMA, which is the variable posting description 820 reads.
        companySql(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = %1; BEGIN WHILE (I <= %2) DO BEGIN "
            "INSERT INTO R_DOK (DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, DOK_KUUP, PART_ID, "
            "SIHT_KASSA, VAL_KOOD, SUMMA, SULARAHA) VALUES (:I, 'KSO', 'SISSE', 1, 0, '2024-03-01', 900, 1, "
            "'EUR', 10 * :I, 1); I = I + 1; END END")
                       .arg(from)
                       .arg(to));
        companySql(
            QStringLiteral("UPDATE R_DOK SET DOK_PEREKOND_ID = R_DOK_HEAD_ID WHERE DOK_PEREKOND_ID IS NULL"));
    }

    // The finder's result: the valid documents numbered from..to in order,
    // read again as others commit.
    db::DataSet &found(const char *table, int from, int to, bool validOnly = true)
    {
        // An earlier query is released before its transaction is replaced, as it must not outlive
        // the one it runs in.
        sourceQuery.reset();
        sourceTr = std::make_unique<db::Transaction>(&dm->dbFirma);
        sourceTr->Params = db::ReadCommittedWait();
        sourceQuery = std::make_unique<db::Query>(&dm->dbFirma, sourceTr.get());
        // The two tables name their key differently, and the run reads the column under the
        // table's own name.
        const QString key = QLatin1String(table) == QLatin1String("R_DOK") ? QStringLiteral("R_DOK_HEAD_ID")
                                                                           : QStringLiteral("L_DOK_HEAD_ID");
        // The order by number decides the order of the run, which the tests rely on when they
        // compare whole warning lists or expect a run to stop at a certain document. Without
        // validOnly the rows of other states come along too.
        sourceQuery->setSQL(
            QStringLiteral("SELECT %1, STATE, DOK_TYYP_KOOD, TEH_LIIK_KOOD, DOK_NR, KANDE_HEAD_ID "
                           "FROM %2 WHERE %5 DOK_NR BETWEEN %3 AND %4 ORDER BY DOK_NR")
                .arg(key, QLatin1String(table))
                .arg(from)
                .arg(to)
                .arg(validOnly ? QStringLiteral("STATE = 0 AND") : QString()));
        sourceQuery->Open();
        // The caller gets a reference to a query the fixture owns. The next call of found replaces
        // it, so only one result can be in use at a time.
        return *sourceQuery;
    }

    struct Options {
        // The defaults describe a plain run: documents without an entry are posted, those with one
        // are left alone, nothing is recalculated and the problems go to the list.
        bool unposted = true;
        bool reposted = false;
        bool recalculate = false;
        bool single = false;
        bool withList = true;
    };
    // Runs a module made for the run alone, as the finder does.
    template <class Module = TdmLDokDesktop>
    RunResult run(db::DataSet &source, const Options &o, std::function<void(Module &)> prepare = {})
    {
        // The module frees itself when the run is over, so it has no owner here. The guarded
        // pointer turns null when the object is deleted, which makes it possible to tell whether
        // that happened.
        QPointer<Module> m = new Module(*dm, *md);
        m->PostUnposted = o.unposted;
        m->RepostPosted = o.reposted;
        m->Recalculate = o.recalculate;
        // A null list is how a run without a warning list is asked for; the module then tells a
        // failure in a box.
        m->WarningList = o.withList ? &warnings : nullptr;
        if (prepare) prepare(*m);
        RunResult r;
        r.finished = m->PostDocuments(&source, !o.single, o.single);
        // The deletion is only queued at this point, so the count can still be read, unless the
        // module was deleted during the run.
        r.posted = m ? m->PostedCount : -1;
        // No event loop runs in the test, so the queued deletion is carried out here by hand.
        // Without it the module would outlive the run and freed would stay false.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        r.freed = m.isNull();
        return r;
    }

    // The valid version of the document numbered nr: its head id, entry and
    // the valid entry's count.
    QVariantList valid(const char *table, int nr)
    {
        const QString key = QLatin1String(table) == QLatin1String("R_DOK") ? QStringLiteral("R_DOK_HEAD_ID")
                                                                           : QStringLiteral("L_DOK_HEAD_ID");
        // The third column counts the entry only in state 0, so a document linked to an entry in
        // another state gives 0 there although its second column is set.
        const auto got
            = rows(QStringLiteral("SELECT D.%1, COALESCE(D.KANDE_HEAD_ID, 0), (SELECT COUNT(*) FROM "
                                  "KANDE_HEAD K WHERE K.HEAD_ID = D.KANDE_HEAD_ID AND K.STATE = 0) "
                                  "FROM %2 D WHERE D.STATE = 0 AND D.DOK_NR = %3")
                       .arg(key, QLatin1String(table))
                       .arg(nr));
        // Exactly one valid version is expected. With none or with several the answer is three
        // zeros, which makes the checks for an id or an entry above 0 fail.
        return got.size() == 1 ? got[0] : QVariantList { 0, 0, 0 };
    }
    // Documents numbered from..to whose valid version has a valid entry.
    int withValidEntry(const char *table, int from, int to)
    {
        int n = 0;
        // The range includes both ends, and a number with no valid version simply adds nothing.
        for (int nr = from; nr <= to; ++nr)
            n += valid(table, nr).value(2).toInt() == 1 ? 1 : 0;
        return n;
    }
    // The posting problems logged for the document numbered nr: class,
    // text, settled mark and the version's head id.
    QList<QVariantList> problems(int nr)
    {
        // The number is compared as text with the spaces cut off. Callers read the columns by
        // position, in the order given here.
        return rows(QStringLiteral("SELECT DOK_KLASS, TRIM(ERR_DESC), IS_OK, DOK_ID FROM KONTER_PROB "
                                   "WHERE TRIM(DOK_NR) = '%1'")
                        .arg(nr));
    }
    // Entries left behind unposted.
    int openEntries()
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE STATE IN (3, 5)")).toInt();
    }
    QStringList questions() const
    {
        QStringList texts;
        // Only boxes with Yes and No are questions; plain messages are left out, so a test checks
        // those through the recorded boxes themselves.
        for (const auto &shown : (*boxes)->shown())
            if (shown.buttons == ui::mbYesNo) texts << shown.text;
        return texts;
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    // Declared before the query on purpose of order: members are destroyed from the last to the
    // first, so the query goes before its transaction here as well.
    std::unique_ptr<db::Transaction> sourceTr;
    std::unique_ptr<db::Query> sourceQuery;
    // The list grows from run to run, since the module only gets a pointer to it. A test with
    // several runs clears it before it compares the content.
    QStringList warnings;
};

TEST_F(MassPost, OneRunPostsAHundredDocumentsAndNeverCountsTheRefusedOne)
{
    // Document 1050 totals nothing: its entry has no rows and is refused.
    makeDocs("MYYK", 1001, 1100);
    // Both the total and the total in the document's currency are made 0, and description 800
    // reads the first of them.
    companySql(
        QStringLiteral("UPDATE L_DOK_HEAD SET KOIK_KOKKU = 0, KOIK_KOKKU_VAL = 0 WHERE DOK_NR = 1050"));
    // The head id is noted before the run, so that the logged problem can be tied to this version
    // of the document.
    const int refusedId = valid("L_DOK_HEAD", 1050)[0].toInt();

    const RunResult first = run(found("L_DOK_HEAD", 1001, 1100), {});
    EXPECT_TRUE(first.finished);
    EXPECT_TRUE(first.freed);
    // The refused document is neither counted nor does it stop the run: 50 documents come after it
    // and are posted.
    EXPECT_EQ(first.posted, 99);
    EXPECT_TRUE((*boxes)->shown().empty()) << (*boxes)->texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(withValidEntry("L_DOK_HEAD", 1001, 1100), 99);
    EXPECT_EQ(valid("L_DOK_HEAD", 1050)[1].toInt(), 0) << "the refused entry is not linked";
    EXPECT_EQ(openEntries(), 0) << "the refused entry is cancelled";
    EXPECT_EQ(warnings, QStringList { QStringLiteral("ARVE 1050: Kandel puuduvad read") });
    // The refusal goes to the problem table as well as to the list. The table holds the bare
    // reason with the document class 2, and the settled mark is still 0.
    const auto logged = problems(1050);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0][0].toInt(), 2);
    EXPECT_EQ(logged[0][1].toString(), QStringLiteral("Kandel puuduvad read"));
    EXPECT_EQ(logged[0][2].toInt(), 0);
    EXPECT_EQ(logged[0][3].toInt(), refusedId);
    // Every linked entry carries its own document's total.
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("SELECT SUM(R.D_SUM) FROM L_DOK_HEAD D JOIN KANDE_READ R ON R.HEAD_ID "
                             "= D.KANDE_HEAD_ID WHERE D.STATE = 0 AND D.DOK_NR BETWEEN 1001 AND 1100"))
            .toDouble(),
        10.0 * (1001 + 1100) * 100 / 2 - 10500);

    // Posted documents are passed over unless re-posting is asked; the
    // refused one is tried again and refused again.
    const int entryOf1001 = valid("L_DOK_HEAD", 1001)[1].toInt();
    // The entry has a number of its own, apart from its id. It is kept here to see that re-posting
    // passes it on to the new entry.
    const int numberOf1001
        = value(QStringLiteral("SELECT DOK_NR FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(entryOf1001)).toInt();
    warnings.clear();
    // All ten documents already have an entry, so nothing is posted, and the entry of 1001 is
    // still the same one.
    const RunResult again = run(found("L_DOK_HEAD", 1001, 1010), {});
    EXPECT_EQ(again.posted, 0);
    EXPECT_EQ(valid("L_DOK_HEAD", 1001)[1].toInt(), entryOf1001);

    // With unposted off and reposted on, the run takes just the documents the run before it passed
    // over.
    const RunResult remade = run(found("L_DOK_HEAD", 1001, 1010), { .unposted = false, .reposted = true });
    EXPECT_TRUE(remade.finished);
    EXPECT_EQ(remade.posted, 10);
    const int newEntry = valid("L_DOK_HEAD", 1001)[1].toInt();
    // Re-posting makes a new entry with a higher id and does not change the old one in place. The
    // old entry is no longer valid after that, and the document is linked to the new one.
    EXPECT_GT(newEntry, entryOf1001);
    EXPECT_EQ(withValidEntry("L_DOK_HEAD", 1001, 1010), 10);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID = %1 AND STATE = 0")
                        .arg(entryOf1001))
                  .toInt(),
        0);
    EXPECT_EQ(value(QStringLiteral("SELECT DOK_NR FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(newEntry)).toInt(),
        numberOf1001)
        << "the same document type keeps its number";
    EXPECT_EQ(openEntries(), 0);
}

TEST_F(MassPost, EachDistinctReasonIsAskedOnceAndNoEndsTheRun)
{
    // 2002 and 2004 lie in a closed period, 2003 has no posting description.
    makeDocs("MYYK", 2001, 2005, "2024-06-01");
    companySql(QStringLiteral("UPDATE L_DOK_HEAD SET DOK_KUUP = '2020-01-10' WHERE DOK_NR IN (2002, 2004)"));
    companySql(QStringLiteral("UPDATE L_DOK_HEAD SET TEH_LIIK_KOOD = 'OST' WHERE DOK_NR = 2003"));
    // The lock is set straight in the data module's memory. It covers 10 January 2020, the date
    // given to the documents meant to fail, and leaves 1 June 2024 open for the others.
    dm->ModuleLockDates[LockModuleFinance] = QDate(2020, 12, 31);
    dm->ModuleLockUnknown[LockModuleFinance] = false;
    const QString locked = PeriodLockedText(QDate(2020, 12, 31));

    // No answer is prepared, and the run goes on after each question, so the scope answers them
    // with Yes.
    const RunResult yes = run(found("L_DOK_HEAD", 2001, 2005), {});
    EXPECT_TRUE(yes.finished);
    EXPECT_EQ(yes.posted, 2);
    // Three documents fail but only two questions are asked, because 2004 has the same reason as
    // 2002.
    EXPECT_EQ(questions(),
        (QStringList { QStringLiteral("HOIATUS: Ei saa dokumenti konteerida: ") + locked
                + QStringLiteral("\r\n\r\nJätame sellised dokumendid vahele?"),
            QStringLiteral("HOIATUS: Konteering määramata\r\n\r\nJätame sellised dokumendid vahele?") }));
    // The first document with a new reason puts a general line before its own line. Document 2004
    // repeats a known reason and adds only its own, so three failures make five lines.
    EXPECT_EQ(warnings,
        (QStringList { QStringLiteral("HOIATUS: Osasid dokumente ei konteeritud: ") + locked,
            QStringLiteral("ARVE 2002: Ei saa dokumenti konteerida: ") + locked,
            QStringLiteral("HOIATUS: Osasid dokumente ei konteeritud (konteering määramata)."),
            QStringLiteral("ARVE 2003: Ei saa dokumenti konteerida: Konteering määramata!"),
            QStringLiteral("ARVE 2004: Ei saa dokumenti konteerida: ") + locked }));
    EXPECT_EQ(withValidEntry("L_DOK_HEAD", 2001, 2005), 2);
    EXPECT_EQ(openEntries(), 0);

    // No to the question stops at the first closed document.
    makeDocs("MYYK", 2011, 2013, "2024-06-01");
    companySql(QStringLiteral("UPDATE L_DOK_HEAD SET DOK_KUUP = '2020-01-10' WHERE DOK_NR = 2012"));
    warnings.clear();
    (*boxes)->clearShown();
    (*boxes)->answer(ui::mrNo);
    // The No prepared above meets the question about 2012. Document 2011 was posted before it and
    // stays posted and counted.
    const RunResult no = run(found("L_DOK_HEAD", 2011, 2013), {});
    EXPECT_FALSE(no.finished);
    EXPECT_TRUE(no.freed);
    EXPECT_EQ(no.posted, 1);
    EXPECT_EQ(questions().size(), 1);
    // After No the list holds the closing line alone, without a line for the document that raised
    // the question.
    EXPECT_EQ(warnings, QStringList { QStringLiteral("Protsess katkestatud.") });
    EXPECT_EQ(valid("L_DOK_HEAD", 2013)[1].toInt(), 0) << "the run went no further";

    // Without a list the first failure is told and ends the run.
    makeDocs("MYYK", 2021, 2023, "2024-06-01");
    companySql(QStringLiteral("UPDATE L_DOK_HEAD SET DOK_KUUP = '2020-01-10' WHERE DOK_NR = 2022"));
    (*boxes)->clearShown();
    // With no list to write to, the failure of 2022 is told in one box together with the closing
    // words. The run still counts as finished, unlike one ended by No.
    const RunResult unlisted = run(found("L_DOK_HEAD", 2021, 2023), { .withList = false });
    EXPECT_TRUE(unlisted.finished);
    EXPECT_EQ(unlisted.posted, 1);
    EXPECT_EQ((*boxes)->texts(),
        QStringList { QStringLiteral("Ei saa dokumenti konteerida: ") + locked
            + QStringLiteral("\r\n\r\nProtsess katkestatud.") });
}

TEST_F(MassPost, ARecalculationConfirmsEachDocumentAgainAndListsARefusal)
{
    // 3002 forbids recalculation; 3003 moves stock in a warehouse under a
    // confirmed stock count, so its confirmation is refused; 3004 totals
    // nothing, so it is confirmed and its entry refused.
    makeDocs("MYYK", 3001, 3005);
    companySql(
        QStringLiteral("UPDATE L_DOK_HEAD SET KOIK_KOKKU = 0, KOIK_KOKKU_VAL = 0 WHERE DOK_NR = 3004"));
    companySql(QStringLiteral("UPDATE L_DOK_HEAD SET TEH_LIIK_KOOD = 'MYYR' WHERE DOK_NR = 3002"));
    companySql(QStringLiteral("UPDATE L_DOK_HEAD SET LAHTE_LADU = 2, MUUDAB_LADU = 1 WHERE DOK_NR = 3003"));
    // Confirming again makes a new version with a new id, so the ids from before the run show
    // which documents were really confirmed again.
    const int before1 = valid("L_DOK_HEAD", 3001)[0].toInt();
    const int before2 = valid("L_DOK_HEAD", 3002)[0].toInt();
    const int before3 = valid("L_DOK_HEAD", 3003)[0].toInt();

    const RunResult r
        = run(found("L_DOK_HEAD", 3001, 3005), { .unposted = true, .reposted = true, .recalculate = true });
    EXPECT_TRUE(r.finished);
    // Counted are 3001, 3002 and 3005. A document that may not be recalculated is still posted,
    // while a refused confirmation and a refused entry both stay out of the count.
    EXPECT_EQ(r.posted, 3);

    // Confirmed again as a new version that keeps its author and time.
    const QVariantList first = valid("L_DOK_HEAD", 3001);
    // The id has grown, so this is a new version, and its author and time come from the first one.
    // The recalculation leaves its own stamp in separate columns.
    EXPECT_GT(first[0].toInt(), before1);
    EXPECT_EQ(first[2].toInt(), 1);
    const auto stamp = rows(QStringLiteral("SELECT TRIM(MADE_BY), MADE, RECALCULATED, TRIM(RECALCULATED_BY) "
                                           "FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")
                                .arg(first[0].toInt()));
    ASSERT_EQ(stamp.size(), 1);
    EXPECT_EQ(stamp[0][0].toString(), QStringLiteral("KOOSTAJA"));
    EXPECT_EQ(stamp[0][1].toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    EXPECT_FALSE(stamp[0][2].isNull());
    EXPECT_FALSE(stamp[0][3].toString().isEmpty());
    // Forbidden: posted as without recalculation, the version unchanged.
    EXPECT_EQ(valid("L_DOK_HEAD", 3002)[0].toInt(), before2);
    EXPECT_EQ(valid("L_DOK_HEAD", 3002)[2].toInt(), 1);
    // Refused: the valid version stays, without an entry, and the refusal
    // is listed, logged and asked about once.
    EXPECT_EQ(valid("L_DOK_HEAD", 3003)[0].toInt(), before3);
    EXPECT_EQ(valid("L_DOK_HEAD", 3003)[2].toInt(), 0);
    // No version in another state is left behind, so the refused confirmation has not left an
    // editing version that would block the document.
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE DOK_NR = 3003 AND STATE <> 0")).toInt(),
        0);
    const QString refusal = QStringLiteral("Ülearvutamise viga: PERIOODILE ON INVENTUUR JUBA TEHTUD");
    // The two refusals are worded differently. The failed recalculation carries its own prefix,
    // and the entry refused after a confirmation has the addition in brackets.
    EXPECT_EQ(warnings,
        (QStringList { QStringLiteral("ARVE 3003: ") + refusal,
            QStringLiteral("ARVE 3004: Kandel puuduvad read (dokumendi konteerimisel)") }));
    // Only the refused confirmation leads to a question. The refused entry of 3004 is listed and
    // the run goes on without asking.
    EXPECT_EQ(questions(),
        QStringList { QStringLiteral("Tekkisid vead:\r\n\r\nARVE 3003: ") + refusal
            + QStringLiteral("\r\n\r\nKas jätkame?") });
    // The log holds the reason without the prefix that the list and the question put before it.
    ASSERT_EQ(problems(3003).size(), 1);
    EXPECT_EQ(problems(3003)[0][1].toString(), QStringLiteral("PERIOODILE ON INVENTUUR JUBA TEHTUD"));
    // Confirmed again, its refused entry cancelled and not counted.
    EXPECT_GT(valid("L_DOK_HEAD", 3004)[0].toInt(), 0);
    EXPECT_EQ(valid("L_DOK_HEAD", 3004)[2].toInt(), 0);
    EXPECT_EQ(valid("L_DOK_HEAD", 3005)[2].toInt(), 1) << "the run went on after Yes";
    EXPECT_EQ(openEntries(), 0);

    // No to the question ends the run there.
    makeDocs("MYYK", 3011, 3013);
    companySql(QStringLiteral("UPDATE L_DOK_HEAD SET LAHTE_LADU = 2, MUUDAB_LADU = 1 WHERE DOK_NR = 3011"));
    warnings.clear();
    (*boxes)->answer(ui::mrNo);
    // The first document is the one refused, so after No nothing has been posted and 3012 has not
    // been reached.
    const RunResult no = run(found("L_DOK_HEAD", 3011, 3013), { .reposted = true, .recalculate = true });
    EXPECT_FALSE(no.finished);
    EXPECT_EQ(no.posted, 0);
    EXPECT_EQ(warnings.value(warnings.size() - 1), QStringLiteral("Protsess katkestatud."));
    EXPECT_EQ(valid("L_DOK_HEAD", 3012)[2].toInt(), 0);
}

TEST_F(MassPost, ARefusedEditingVersionShowsItsBoxUnlessItIsAStockCount)
{
    // Two things vary: the code with which the editing version is refused, and whether the run is
    // for one document or for many. The box depends on the code alone, as -4 shows it and -11 does
    // not; the line in the list depends on the kind of run alone.
    const struct {
        const char *name;
        int refusal;
        bool single;
        QStringList boxTexts;
        QStringList lines;
    } cases[] = {
        { "stock count, many documents", -11, false, {},
            { QStringLiteral("ARVE 4001: Ülearvutamise viga: PERIOODILE ON INVENTUUR JUBA TEHTUD") } },
        { "stock count, one document", -11, true, {}, {} },
        { "edited elsewhere, many documents", -4, false,
            { QStringLiteral("DOKUMENT ON REDIGEERIMISE SEISUS KELLEGI TEISE POOLT?") },
            { QStringLiteral("ARVE 4001: Ülearvutamise viga: DOKUMENT ON REDIGEERIMISE SEISUS KELLEGI TEISE "
                             "POOLT?") } },
        { "edited elsewhere, one document", -4, true,
            { QStringLiteral("DOKUMENT ON REDIGEERIMISE SEISUS KELLEGI TEISE POOLT?") }, {} },
    };
    // One document serves all four cases. It is refused each time before anything is changed, so
    // it stays valid and without an entry for the next case.
    makeDocs("MYYK", 4001, 4001);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        (*boxes)->clearShown();
        // The module is made inside run, so the refusal is set through the prepare function, which
        // is called before the posting starts.
        const RunResult r = run<RefusingLDok>(found("L_DOK_HEAD", 4001, 4001),
            { .reposted = true, .recalculate = true, .single = c.single }, [&c](RefusingLDok &m) {
                m.RefusedNr = QStringLiteral("4001");
                m.Refusal = c.refusal;
            });
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.posted, 0);
        QStringList boxTexts;
        // Only boxes with an OK button are collected here; the question about going on is a Yes
        // and No box and is counted separately below.
        for (const auto &shown : (*boxes)->shown())
            if (shown.buttons == ui::mbOK) {
                boxTexts << shown.text;
                EXPECT_EQ(shown.title, QStringLiteral("Ülearvutamise viga:"));
            }
        EXPECT_EQ(boxTexts, c.boxTexts);
        EXPECT_EQ(warnings, c.lines);
        // A question belongs to a listed line: the runs over many documents ask once, and those
        // for one document do not ask.
        EXPECT_EQ(questions().size(), c.lines.isEmpty() ? 0 : 1);
        EXPECT_EQ(valid("L_DOK_HEAD", 4001)[2].toInt(), 0);
    }
}

TEST_F(MassPost, AnEmptyResultEndsTheRunAtOnceAndARowThatIsNoValidDocumentEndsItThere)
{
    // No document has been made with these numbers. The run must still finish properly and free
    // its module, without a box.
    const RunResult empty = run(found("L_DOK_HEAD", 9001, 9999), {});
    EXPECT_TRUE(empty.finished);
    EXPECT_TRUE(empty.freed);
    EXPECT_EQ(empty.posted, 0);
    EXPECT_TRUE((*boxes)->shown().empty());

    makeDocs("MYYK", 6001, 6003);
    // State 2 takes the document out of the valid ones, and the finder is asked without the state
    // condition, so that the row reaches the run all the same.
    companySql(QStringLiteral("UPDATE L_DOK_HEAD SET STATE = 2 WHERE DOK_NR = 6002"));
    const RunResult stopped = run(found("L_DOK_HEAD", 6001, 6003, false), {});
    EXPECT_TRUE(stopped.finished);
    EXPECT_TRUE(stopped.freed);
    // Document 6001 was posted before the bad row was met, and it stays counted. Document 6003
    // comes after that row and gets no entry.
    EXPECT_EQ(stopped.posted, 1);
    EXPECT_EQ((*boxes)->texts(), QStringList { QStringLiteral("VIGA: Ei ole kehtiv dokument") });
    EXPECT_TRUE(warnings.isEmpty()) << "a line would name the document before it";
    EXPECT_EQ(valid("L_DOK_HEAD", 6003)[1].toInt(), 0);
}

TEST_F(MassPost, CashDocumentsArePostedAndARefusedOneIsListedAndLogged)
{
    // Receipt 5003 is of nothing: its entry has no rows.
    makeReceipts(5001, 5005);
    // Description 820 uses the amount as the condition of its rows, so this receipt is refused for
    // the same reason as a warehouse document of 0.
    companySql(QStringLiteral("UPDATE R_DOK SET SUMMA = 0 WHERE DOK_NR = 5003"));
    const int refusedId = valid("R_DOK", 5003)[0].toInt();

    // The same steps with the cash module and its own table. The helper takes the module type as a
    // parameter, as both kinds offer the same settings and the same call.
    const RunResult r = run<TdmRDokDesktop>(found("R_DOK", 5001, 5005), {});
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.freed);
    EXPECT_EQ(r.posted, 4);
    EXPECT_EQ(withValidEntry("R_DOK", 5001, 5005), 4);
    EXPECT_EQ(valid("R_DOK", 5003)[1].toInt(), 0);
    EXPECT_EQ(warnings, QStringList { QStringLiteral("KSO 5003: Kandel puuduvad read") });
    const auto logged = problems(5003);
    ASSERT_EQ(logged.size(), 1);
    // The class logged is 1 for cash documents, where the warehouse documents above have 2, which
    // keeps the two apart when their numbers are the same.
    EXPECT_EQ(logged[0][0].toInt(), 1);
    EXPECT_EQ(logged[0][2].toInt(), 0);
    EXPECT_EQ(logged[0][3].toInt(), refusedId);
    EXPECT_EQ(openEntries(), 0);

    // Recalculated: each receipt is confirmed again with its entry re-made.
    warnings.clear();
    // Both receipts already have an entry from the first run, so reposted is needed for them to be
    // taken up again.
    const RunResult again
        = run<TdmRDokDesktop>(found("R_DOK", 5001, 5002), { .reposted = true, .recalculate = true });
    EXPECT_TRUE(again.finished);
    EXPECT_EQ(again.posted, 2);
    EXPECT_EQ(withValidEntry("R_DOK", 5001, 5002), 2);
    // The receipts were written as version 1 and confirmed again once, so the valid version is now
    // 2.
    EXPECT_EQ(
        value(QStringLiteral("SELECT MAX(VERSIOON) FROM R_DOK WHERE DOK_NR = 5001 AND STATE = 0")).toInt(),
        2);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace massposttest
