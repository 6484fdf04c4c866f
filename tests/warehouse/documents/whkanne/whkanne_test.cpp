// The journal modules as the warehouse program runs them: subledger rows only
// where the company and the transaction kind keep them, the subledger module
// held and released, missing codes copied without a question for users who
// are not the company's own, the contact-person cache, the partner's person
// type, no entry review in a window; document grids as dependency nodes with
// their tags bound; and the balance definitions' list and form.

#include "common/dbcore/referencecaches.h"
#include "common/dbcore/taxregisters.h"
#include "common/desktop/kannedesktop.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/journal/docdep.h"
#include "common/journal/kanne.h"
#include "common/journal/kanneprogram.h"
#include "common/journal/reskontrakanne.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/kannerowsseed.h"
#include "warehouse/documents/balancedefs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <map>

namespace
{

// A subledger module that records what it was asked to do.
class WhkResModule : public TReskontraKanneModule
{
public:
    using TReskontraKanneModule::TReskontraKanneModule;
    // The three arguments are joined as class/id/interactive, with the flag printed as 1 or 0, so
    // a quiet posting of the test document is recorded as "2/42/0".
    void MakeRowsFromEntry(TdmKanne::TAlusDokAndmed &values, bool interactive, bool) override
    {
        made << QStringLiteral("%1/%2/%3").arg(values.DokKlass).arg(values.DokID).arg(interactive);
        // The ids put back into values are what the entry module later hands to SetDokResIDs. 501
        // is an arbitrary number the tests can recognise on the document.
        values.ResVID = 501;
        values.ResLaekID = 0;
    }
    // The record reads option/class/key2/id. Cancelling the test document with option 1 gives
    // "1/2/0/42", the second key being 0.
    void DeleteForDocument(int resOpt, int dokKlass, int key2, int dokId) override
    {
        deleted << QStringLiteral("%1/%2/%3/%4").arg(resOpt).arg(dokKlass).arg(key2).arg(dokId);
    }
    QStringList made, deleted;
};

// A warehouse document as the entry module sees it: class 2, id 42, the
// transaction kind's subledger option as the test sets it.
class WhkDocModule : public TdmKanne
{
public:
    using TdmKanne::TdmKanne;
    int GetResOpt(int) override { return resOpt; }
    int GetDokKlass() override { return 2; }
    int GetDokID() override { return 42; }
    // Starts from an empty record so that nothing from an earlier load survives, then fills in
    // only class, id and subledger option, which is all the subledger path needs here.
    void LoadAlusDokAndmed() override
    {
        AlusDok = {};
        AlusDok.DokKlass = GetDokKlass();
        AlusDok.DokID = GetDokID();
        AlusDok.ResOpt = resOpt;
    }
    void SetDokResIDs(int resVId, int resLaekId) override { written = { resVId, resLaekId }; }

    int resOpt = 1;
    // The pair -1/-1 means SetDokResIDs was never called. It cannot be mistaken for a real result,
    // because the recording module returns 501 and 0.
    std::pair<int, int> written { -1, -1 };
};

// The warehouse finder's contact persons: ids 1 to 20 are known.
class WhkFinder : public TdmOtsija
{
public:
    using TdmOtsija::TdmOtsija;
    bool IsikKoguNimi(int personId, db::Transaction &, QString &fullName) override
    {
        // Counted before the range check, so unknown ids count as well. The cache test depends on
        // this to see that a miss is looked up again.
        ++asked;
        if (personId > 20) return false;
        fullName = QStringLiteral("Isik %1").arg(personId);
        return true;
    }
    int asked = 0;
};

// A warehouse document for the dependency engine: a head and rows of its
// own, formulas reading the nodes and then the current row.
class WhkDepModule : public TdmKanne
{
public:
    using TdmKanne::TdmKanne;
    db::MemTable head, rows;
    // Joins the head and rows for the dependency engine and carries the HeadPosting and
    // RowsRecalculating flags that the grid tests set or read.
    TLDokDepRows ldok;
    bool warehouseDocument = true;
    // Counts how often the document would redo its totals, either after one row's post or once
    // after a whole recalculation.
    int totals = 0;

    TLDokDepRows *LDokDepRows() override { return warehouseDocument ? &ldok : nullptr; }
    // The empty name stands for the head and READ for the rows, the same name the grid description
    // uses. Any other name gives null.
    db::DataSet *GetDataSetByName(const QString &name) override
    {
        if (name.isEmpty()) return &head;
        return name == QLatin1String("READ") ? &rows : nullptr;
    }
    // Resolves a number in a formula. The order matters: dependency nodes come first, then the
    // SUM_SUMMA total, then the current row, and last the base class. In KOGUS * KURSS, KURSS is a
    // node of the head while KOGUS comes from the row being calculated.
    double GetSystemVar(const QString &name, bool &found) override
    {
        double value = 0;
        if (DocDepNumber(name, value)) {
            found = true;
            return value;
        }
        if (name == QLatin1String("SUM_SUMMA")) {
            found = true;
            // Reads by row index instead of moving through the dataset, so the current row stays
            // where it is while a head formula is evaluated.
            double sum = 0;
            for (int i = 0; i < rows.RecordCount(); ++i)
                sum += rows.valueAt(i, rows.FieldByName(QStringLiteral("SUMMA"))->Index()).toDouble();
            return sum;
        }
        // Reads the current row only, so whoever evaluates a row formula must first have
        // positioned the dataset on that row.
        if (const db::Field *f = rows.FindField(name)) {
            found = true;
            return f->AsFloat();
        }
        return TdmKanne::GetSystemVar(name, found);
    }
    // The text counterpart of GetSystemVar: a node's value wins, and the base class answers for
    // the rest.
    QString GetVarValue(const QString &name, bool &found) override
    {
        QString text;
        if (DocDepValue(name, text)) {
            found = true;
            return text;
        }
        return TdmKanne::GetVarValue(name, found);
    }
};

// Adds to the shared rows a person type for partner 7 and two balance definitions. The word
// "kolmandas" occurs only in the third name of definition 2, which lets the search test show that
// this column is left out.
QStringList WhkSeed()
{
    QStringList seed = KanneRowsSeed();
    seed << "UPDATE PARTNER SET ISIKU_TYYP = 1 WHERE PART_ID = 7"
         << "INSERT INTO LDOK_SALDO_ARVUTUS (LDSA_ID, LDSA_NIMI, LDSA_NIMI_2, LDSA_NIMI_3, LDSA_KONTOD, "
            "LDSA_D_K) "
            "VALUES (1, 'Ostjate saldo', 'Buyers', 'Pokupateli', '2110', 0)"
         << "INSERT INTO LDOK_SALDO_ARVUTUS (LDSA_ID, LDSA_NIMI, LDSA_NIMI_2, LDSA_NIMI_3, LDSA_KONTOD, "
            "LDSA_D_K) "
            "VALUES (2, 'Hankijad', 'Suppliers', 'Ostjad kolmandas', '2200', 3)";
    return seed;
}

// Fixture for the warehouse tests. It switches the process-wide program kind and subledger maker
// for the length of one test and keeps a guarded pointer to each subledger module made, so that a
// test can see both what a module recorded and when it was destroyed.
class WhKanne : public companytest::ProgramSuite<WhKanne>
{
public:
    static void makeCompanies()
    {
        // The general chart of accounts goes into the common database, apart from the company's
        // own data, so an account can be missing in the company and still be there to copy.
        for (const QString &sql : KanneRowsGeneralChart())
            commonSql(sql);
        addCompany({ .code = QStringLiteral("WHK"),
            .file = QStringLiteral("whk.fdb"),
            .schema = KanneRowsKeys(),
            .seed = WhkSeed() });
    }

protected:
    void SetUp() override
    {
        // Program kind and maker are set before the base SetUp, so whatever the suite creates
        // there already sees the warehouse program.
        kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
        // The maker captures this fixture and must not outlive it; TearDown removes it.
        TdmKanne::InstallResModuleMaker([this](QObject *owner) {
            auto *made = new WhkResModule(owner);
            resModules << made;
            return made;
        });
        ASSERT_NO_FATAL_FAILURE(ProgramSuite::SetUp());
        // Set after the base SetUp, and to true so that subledger tests start from a company that
        // keeps one. Tests that need otherwise change it themselves.
        dm->UsesSubledger = true;
    }
    void TearDown() override
    {
        ProgramSuite::TearDown();
        // The maker and the program kind are static state shared by the whole process. Tests
        // change them freely without restoring them, because this puts back no maker and the
        // finance kind.
        TdmKanne::InstallResModuleMaker(nullptr);
        kanne::SetProgramKind(kanne::TProgramKind::Finance);
    }

    // Guarded pointers: an entry turns null when its module is deleted, so a test may check an
    // entry after the module is gone. The order is the order of making.
    QList<QPointer<WhkResModule>> resModules;
};

// --- the subledger

TEST_F(WhKanne, SubledgerRowsOnlyInTheWarehouseProgramForACompanyAndKindThatKeepThem)
{
    // The first case meets all three conditions and each later case breaks exactly one of them, so
    // a failure points at the condition that was not honoured.
    const struct {
        const char *name;
        kanne::TProgramKind program;
        bool companyKeepsSubledger;
        int resOpt;
        bool rows;
    } cases[] = {
        { "warehouse, subledger, option 1", kanne::TProgramKind::Warehouse, true, 1, true },
        { "KASUTA_RESK 0", kanne::TProgramKind::Warehouse, false, 1, false },
        { "option 0", kanne::TProgramKind::Warehouse, true, 0, false },
        { "finance program", kanne::TProgramKind::Finance, true, 1, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that index 0 is the module made in this case.
        resModules.clear();
        kanne::SetProgramKind(c.program);
        dm->UsesSubledger = c.companyKeepsSubledger;
        auto k = std::make_unique<WhkDocModule>(*dm);
        k->resOpt = c.resOpt;
        k->PostReskontra(false);
        k->CancelReskontra();
        if (!c.rows) {
            // A module that never needs the subledger makes none.
            EXPECT_TRUE(resModules.isEmpty());
            // No module was made, so the document's subledger ids must not have been written
            // either.
            EXPECT_EQ(k->written, std::make_pair(-1, -1));
            continue;
        }
        // Posting and cancelling ran on the same entry module and must share one subledger module,
        // hence one entry here and a reference count of 1 below.
        ASSERT_EQ(resModules.size(), 1);
        EXPECT_EQ(resModules[0]->made, QStringList { QStringLiteral("2/42/0") });
        EXPECT_EQ(resModules[0]->deleted, QStringList { QStringLiteral("1/2/0/42") });
        EXPECT_EQ(k->written, std::make_pair(501, 0));
        EXPECT_EQ(resModules[0]->RefCount(), 1);
    }
}

TEST_F(WhKanne, TheSubledgerModuleLivesAsLongAsItsUsers)
{
    auto first = std::make_unique<WhkDocModule>(*dm);
    first->PostReskontra(true);
    first->PostReskontra(false);
    ASSERT_EQ(resModules.size(), 1); // made once per entry module
    // The second posting passed false, so the last record ends in 0 although the first posting was
    // interactive.
    EXPECT_EQ(resModules[0]->made.last(), QStringLiteral("2/42/0"));
    // The entry module held the only reference, so destroying it must destroy the subledger module
    // too.
    first.reset();
    EXPECT_TRUE(resModules[0].isNull());

    // One that another user still holds stays until that user lets it go.
    auto second = std::make_unique<WhkDocModule>(*dm);
    // GetResModule makes the module on first use, without any posting. It is the second one made
    // in this test and therefore resModules[1].
    TReskontraKanneModule *shared = second->GetResModule();
    // The count goes from 1 to 2 here, back to 1 when the entry module is destroyed, and to 0 at
    // Release, which deletes the module. After that, shared must not be used; only the guarded
    // pointer is looked at.
    shared->AddRef();
    second.reset();
    ASSERT_FALSE(resModules[1].isNull());
    EXPECT_EQ(shared->Release(), 0);
    EXPECT_TRUE(resModules[1].isNull());

    // With no maker installed, posting must fail with a message the user can read instead of
    // silently leaving out the subledger rows. TearDown clears the maker again, which does no
    // harm.
    TdmKanne::InstallResModuleMaker(nullptr);
    WhkDocModule third(*dm);
    try {
        third.PostReskontra(false);
        FAIL() << "posted without a subledger module";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Laoreskontra ei ole saadaval"));
    }
}

// --- codes from the general database

TEST_F(WhKanne, OnlyTheCompanysOwnEmployeesAreAskedBeforeAMissingAccountIsCopied)
{
    // Only the first case copies its account. The other two can both use 4100 because the question
    // is answered with no, so the account is still missing when the third case runs.
    const struct {
        const char *name;
        kanne::TProgramKind program;
        bool ownEmployee;
        const char *account;
        bool asked;
        bool added;
    } cases[] = {
        { "warehouse, other user", kanne::TProgramKind::Warehouse, false, "4000", false, true },
        { "warehouse, own employee", kanne::TProgramKind::Warehouse, true, "4100", true, false },
        { "finance, other user", kanne::TProgramKind::Finance, false, "4100", true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kanne::SetProgramKind(c.program);
        dm->UserIsOwnEmployee = c.ownEmployee;
        TdmKanne k(*dm);
        script().clearShown();
        // An answer is queued only where a question is expected; the count of shown dialogs below
        // then tells whether it was really asked.
        if (c.asked) script().answer(ui::mrNo);
        EXPECT_EQ(k.OfferAddKontoFromCentral(QLatin1String(c.account)), c.added);
        ASSERT_EQ(script().shown().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(script().shown().front().text,
                QStringLiteral("Ei leia kontot nr '%1'. Proovime lisada üldbaasist?")
                    .arg(QLatin1String(c.account)));
        }
        // Looks in the company's own chart of accounts, so the result rests on the stored row and
        // not only on the return value.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KONTOPLAAN WHERE KONTO_NR = '%1'")
                            .arg(QLatin1String(c.account)))
                      .toInt(),
            c.added ? 1 : 0);
    }
}

// --- contact persons, partners, currencies

TEST_F(WhKanne, ContactPersonsAreCachedUpToTenAndUnknownOnesAreNot)
{
    // The entry module is given only dm, yet its lookups reach this finder; the asked counter
    // proves it.
    WhkFinder finder(*dm);
    TdmKanne k(*dm);
    // Id 0 means no contact person and is answered without asking the finder.
    EXPECT_EQ(k.GetKontaktIsikData(0), nullptr);
    EXPECT_EQ(finder.asked, 0);

    EXPECT_EQ(k.GetKontaktIsikData(99), nullptr);
    EXPECT_EQ(k.GetKontaktIsikData(99), nullptr);
    EXPECT_EQ(finder.asked, 2); // a miss is asked again

    // Ten known ids fill the cache exactly. Together with the two misses that makes 12 questions.
    for (int id = 1; id <= 10; ++id)
        ASSERT_EQ(k.GetKontaktIsikData(id)->Name, QStringLiteral("Isik %1").arg(id));
    // Id 1 is the oldest entry, and reading it again makes it the most recently used. Without this
    // read it would be the natural one to drop when id 11 arrives.
    const auto held = k.GetKontaktIsikData(1);
    EXPECT_EQ(finder.asked, 12);
    EXPECT_EQ(k.KontaktIsikCache->Count(), 10);

    // The eleventh pushes one out; the one just used stays.
    EXPECT_EQ(k.GetKontaktIsikData(11)->Id, 11);
    EXPECT_EQ(k.KontaktIsikCache->Count(), 10);
    // The same entry comes back and the counter stays at 13, so id 1 was served from the cache and
    // not fetched anew.
    EXPECT_EQ(k.GetKontaktIsikData(1), held);
    EXPECT_EQ(finder.asked, 13);
}

TEST_F(WhKanne, PartnerPersonTypeAndCurrencyName)
{
    TdmOtsija finder(*dm);
    TdmKanne k(*dm);
    // Both no partner (0) and an unknown partner (999) give -2, which keeps them apart from a
    // stored type such as the 1 seeded for partner 7.
    EXPECT_EQ(k.GetPartnerIsikuTyyp(0), -2);
    EXPECT_EQ(k.GetPartnerIsikuTyyp(999), -2);
    EXPECT_EQ(k.GetPartnerIsikuTyyp(7), 1);
    // The code is trimmed before the lookup, and an unknown currency gives an empty name instead
    // of an error.
    EXPECT_EQ(k.GetValNimi(QStringLiteral(" EUR ")), dm->Caches->GetCurrencyName(QStringLiteral("EUR")));
    EXPECT_EQ(k.GetValNimi(QStringLiteral("ZZZ")), QString());
}

// --- the desktop without an entry window

TEST_F(WhKanne, TheWarehouseDesktopNeverShowsEntriesAndShowsNoImportProgress)
{
    TdmKanneDesktop desktop(*dm);
    EXPECT_FALSE(desktop.ShowEntryWindow);
    EXPECT_FALSE(desktop.InteractiveChecks);
    // Even with both switches forced on, no entries are shown: in the warehouse the program kind
    // decides, not these fields.
    desktop.ShowEntryWindow = desktop.InteractiveChecks = true;
    EXPECT_FALSE(desktop.ShowsEntries());
    EXPECT_FALSE(desktop.ShowsFailedEntries());

    QStringList progress;
    desktop.OnImportProgress = [&progress](const QString &text) { progress << text; };
    // Starts as false so that a true afterwards can only come from the progress handler, which
    // must let the import go on even though it reports nothing.
    bool goOn = false;
    desktop.tiImporterProgress(50, goOn);
    EXPECT_TRUE(goOn);
    EXPECT_TRUE(progress.isEmpty());

    // The second desktop is constructed after the switch, so it is a finance desktop from the
    // start. The progress list is still empty here, so a size of 1 is its report alone.
    kanne::SetProgramKind(kanne::TProgramKind::Finance);
    TdmKanneDesktop finance(*dm);
    EXPECT_TRUE(finance.ShowsEntries());
    finance.OnImportProgress = [&progress](const QString &text) { progress << text; };
    finance.tiImporterProgress(12.5, goOn);
    EXPECT_EQ(progress.size(), 1);
}

// --- document grids

class WhKanneGrids : public WhKanne
{
protected:
    // Builds a head with rate 2 and three rows with quantities 1, 2 and 3. SUMMA and KOKKU are
    // left unset, so any value found there later was put there by the formulas.
    void opened() override
    {
        WhKanne::opened();
        k = std::make_unique<WhkDepModule>(*dm);
        k->head.Name = QStringLiteral("head");
        k->head.addField(QStringLiteral("KURSS"), db::FieldType::Float);
        k->head.addField(QStringLiteral("KOKKU"), db::FieldType::Float);
        k->head.addField(QStringLiteral("NIMI"), db::FieldType::String, 100);
        k->head.CreateDataSet();
        k->head.Append();
        k->head.FieldByName(QStringLiteral("KURSS"))->setAsFloat(2);
        k->head.Post();
        k->rows.Name = QStringLiteral("rows");
        for (const char *name : { "KOGUS", "SUMMA" })
            k->rows.addField(QLatin1String(name), db::FieldType::Float);
        k->rows.CreateDataSet();
        for (int i = 1; i <= 3; ++i) {
            k->rows.Append();
            k->rows.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(i);
            k->rows.Post();
        }
        k->ldok.Head = &k->head;
        k->ldok.Rows = &k->rows;
        // Totals are counted by two routes: this one after a recalculation of all rows, the next
        // one after a single row's post. RowsRecalculating keeps the second quiet during the
        // first, otherwise three recalculated rows would add three more. Both are hooked up after
        // the rows are appended, so counting starts at 0.
        k->ldok.RowsAfterPost = [this] { ++k->totals; };
        k->rows.AfterPost = [this](db::DataSet &) {
            if (!k->ldok.RowsRecalculating) ++k->totals;
        };
    }
    void closing() override
    {
        // The dependency engine is taken off while the datasets it listens to still exist; only
        // then is the module destroyed, and both happen before the suite closes the company.
        if (k) k->SetDocDep(nullptr);
        k.reset();
        WhKanne::closing();
    }

    // KOKKU sums the rows' SUMMA, which is KOGUS * KURSS.
    void bindForm()
    {
        // KURSS has an empty formula and is a plain input. KOKKU depends on a total of the rows,
        // and the rows depend on KURSS, so one change of the rate travels from the head through
        // the grid and back to the head.
        desc.Controls.Add(std::make_unique<TFormControlDesc>(QStringLiteral("KURSS"), QStringLiteral("KURSS"),
            QStringLiteral("KURSS"), true, true, QString(), false, false));
        desc.Controls.Add(std::make_unique<TFormControlDesc>(QStringLiteral("KOKKU"), QStringLiteral("KOKKU"),
            QStringLiteral("KOKKU"), true, true, QStringLiteral("SUM_SUMMA"), false, false));
        TGridDesc *grid = desc.DefineGrid(QStringLiteral("Read"), QStringLiteral("READ"));
        grid->DefineColumn(QStringLiteral("SUMMA"), QStringLiteral("SUMMA"), QStringLiteral("SUMMA"), true,
            true, kAlignRight, 64, true, QStringLiteral("KOGUS * KURSS"), false);
        // The program kind counts at this moment: a test that wants the finance behaviour must
        // switch before calling bindForm.
        k->SetDocDepWithGrids(&desc);
    }
    double headValue(const char *name) { return k->head.FieldByName(QLatin1String(name))->AsFloat(); }
    std::vector<double> sums()
    {
        std::vector<double> values;
        for (int i = 0; i < k->rows.RecordCount(); ++i)
            values.push_back(
                k->rows.valueAt(i, k->rows.FieldByName(QStringLiteral("SUMMA"))->Index()).toDouble());
        return values;
    }

    // Declared before k, so it is destroyed after the module that was bound to it.
    TDocFormDescGrids desc;
    std::unique_ptr<WhkDepModule> k;
};

TEST_F(WhKanneGrids, AHeadChangeRecalculatesEveryRowAndTheTotalsOnce)
{
    bindForm();
    k->head.Edit();
    // Assigning the field is enough to start the chain; nothing is posted by hand. With rate 10
    // the quantities 1, 2 and 3 give 10, 20 and 30, and the head total becomes 60.
    k->head.FieldByName(QStringLiteral("KURSS"))->setAsFloat(10);
    EXPECT_EQ(sums(), std::vector<double>({ 10, 20, 30 }));
    EXPECT_EQ(k->totals, 1);
    EXPECT_FALSE(k->ldok.RowsRecalculating);
    EXPECT_EQ(headValue("KOKKU"), 60);
    // The rows changed: the head's pending edit is stored.
    EXPECT_EQ(k->head.State(), db::DataSetState::Browse);
}

TEST_F(WhKanneGrids, InsertedAndDeletedRowsReachTheHeadFormulas)
{
    bindForm();
    k->head.Edit();
    k->head.FieldByName(QStringLiteral("KURSS"))->setAsFloat(3);
    // Rate 3 gives 3 + 6 + 9 = 18. The new row with quantity 5 then adds 15, which makes 33.
    ASSERT_EQ(headValue("KOKKU"), 18);

    k->rows.Append();
    k->rows.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(5);
    k->rows.Post();
    EXPECT_EQ(sums(), std::vector<double>({ 3, 6, 9, 15 }));
    EXPECT_EQ(headValue("KOKKU"), 33);

    // Record numbers count from 0 here, so 3 is the fourth row, the one just added with 15.
    // Deleting it brings the total from 33 back to 18.
    k->rows.setRecNo(3);
    k->rows.Delete();
    EXPECT_EQ(headValue("KOKKU"), 18);
    EXPECT_EQ(k->head.State(), db::DataSetState::Browse);
}

TEST_F(WhKanneGrids, TheHeadIsNotPostedWhileItPostsItselfOrARowIsEdited)
{
    bindForm();
    for (const bool headPosting : { true, false }) {
        SCOPED_TRACE(headPosting ? "head posting" : "row in edit");
        k->head.Edit();
        // NIMI is not among the bound controls and no formula reads it, so this edit leaves the
        // head pending without setting off a recalculation that would store it.
        k->head.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Muudetud"));
        k->ldok.HeadPosting = headPosting;
        if (headPosting) {
            // The posted row changes the grid, which would normally store the head's pending edit.
            // While the head is posting itself that must not happen, or the post would start again
            // inside itself.
            k->rows.Edit();
            k->rows.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(7);
            k->rows.Post();
        } else {
            k->rows.Edit(); // a row in edit: the grid's change waits
            // Propagation is started by hand from the grid's node because the row has not been
            // posted. Storing the head now would get ahead of a row the user is still typing in.
            k->GetDocDep()->Propagate(k->GetDocDep()->Find(QStringLiteral("READ")));
            k->rows.Cancel();
        }
        EXPECT_EQ(k->head.State(), db::DataSetState::Edit);
        // The flag must be lowered before the head is posted and the next pass begins, so that the
        // second case tests the row in edit alone.
        k->ldok.HeadPosting = false;
        k->head.Post();
    }
}

TEST_F(WhKanneGrids, TheFinanceProgramMakesNoGridNodes)
{
    // The module already exists as a warehouse document, so this shows that the kind is read when
    // the form is bound. The head's own formula node is still made; only the grid and its columns
    // are left out.
    kanne::SetProgramKind(kanne::TProgramKind::Finance);
    bindForm();
    EXPECT_EQ(k->GetDocDep()->Find(QStringLiteral("READ")), nullptr);
    EXPECT_EQ(k->GetDocDep()->Find(QStringLiteral("SUMMA")), nullptr);
    EXPECT_NE(k->GetDocDep()->Find(QStringLiteral("KOKKU")), nullptr);
}

TEST_F(WhKanneGrids, AQuoteInTheDocumentTextNeverChangesTheGridsSql)
{
    // Declared before the module that points to it, so the query outlives it.
    db::Query accounts(&dm->dbFirma, &k->trKanne);
    TDocFormDescGrids form;
    form.Controls.Add(std::make_unique<TFormControlDesc>(QStringLiteral("NIMI"), QStringLiteral("NIMI"),
        QStringLiteral("NIMI"), true, true, QString(), false, false));
    TGridDesc *grid = form.DefineGrid(QStringLiteral("Kontod"), QStringLiteral("READ"));
    // The tag refers to the head field NIMI. It becomes a bound value of the query, so its text is
    // compared as a whole with the account name and is not read as part of the SQL.
    grid->SQL = QStringList(
        { QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN"), QStringLiteral("WHERE KONTO_NIMI = <#NIMI#>") });
    // The grid's dataset is the query.
    class QueryModule : public WhkDepModule
    {
    public:
        using WhkDepModule::WhkDepModule;
        db::Query *query = nullptr;
        db::DataSet *GetDataSetByName(const QString &name) override
        {
            return name == QLatin1String("READ") ? query : WhkDepModule::GetDataSetByName(name);
        }
    };
    auto qk = std::make_unique<QueryModule>(*dm);
    qk->query = &accounts;
    qk->head.addField(QStringLiteral("NIMI"), db::FieldType::String, 100);
    qk->head.CreateDataSet();
    qk->head.Append();
    qk->head.Post();
    qk->SetDocDepWithGrids(&form);

    // The first text would match every account if it were pasted between quotes; bound as a value
    // it matches none. The second is an ordinary name and finds its one account, which shows that
    // the binding really filters.
    for (const QString &text : { QStringLiteral("x' OR '1'='1"), QStringLiteral("Ostjad") }) {
        SCOPED_TRACE(text.toStdString());
        qk->head.Edit();
        qk->head.FieldByName(QStringLiteral("NIMI"))->setAsString(text);
        // Changing the field alone must have opened the query, since the test never opens it.
        ASSERT_TRUE(accounts.Active());
        EXPECT_FALSE(accounts.sqlText().contains(text));
        EXPECT_EQ(accounts.RecordCount(), text == QLatin1String("Ostjad") ? 1 : 0);
        qk->head.Post();
    }
    // The nodes are released before the query they refer to is closed.
    qk->SetDocDep(nullptr);
    accounts.Close();
}

// --- balance definitions

TEST_F(WhKanne, BalanceDefinitionsAreSoughtByExactIdOrByTheFirstTwoNames)
{
    // An id is trimmed and must match exactly, and a quote in it just finds nothing. A name may
    // match anywhere and in any letter case, as "SUPPL" finds Suppliers. If both are given both
    // must hold: "hank" fits only definition 2, so with id 1 nothing is found.
    const struct {
        const char *kood;
        const char *nimi;
        QStringList found;
    } cases[] = {
        { "2", "", { "2" } },
        { "1 ", "", { "1" } },
        { "x'1", "", {} },
        { "", "saldo", { "1" } },
        { "", "SUPPL", { "2" } },
        { "", "kolmandas", {} }, // the third language is not sought
        { "1", "hank", {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kood) + "|" + c.nimi);
        auto *list = new TfmLDokSaldoArvutList(nullptr, &dm->trBaasAndmed, true, 0);
        list->AfterConstruction();
        list->edKood->setText(QLatin1String(c.kood));
        list->edNimi->setText(QLatin1String(c.nimi));
        list->RunQuery(true);
        QStringList ids;
        // The list runs its search on the company's shared query, not on one of its own. That is
        // why the rows are read from there, and why it is closed before the next case.
        db::DataSet &ds = dm->TaxRegisters->quLDokSaldoArvut;
        for (ds.First(); !ds.Eof(); ds.Next())
            ids << ds.FieldByName(QStringLiteral("LDSA_ID"))->AsString();
        EXPECT_EQ(ids, c.found);
        ds.Close();
        delete list;
    }
}

TEST_F(WhKanne, TheFormNamesTheThirdLanguageAndADefinitionNeedsANameAndAccounts)
{
    db::Query &ds = dm->TaxRegisters->quLDokSaldoArvut;
    ds.Open();
    {
        // Without a dataset argument the form falls back to the company's shared query, the same
        // one the second form below is given explicitly.
        TfmLDokSaldoArvutEdit form(nullptr);
        EXPECT_EQ(form.MainDataSource, &ds);
        EXPECT_EQ(form.lblNimi3->text(), QStringLiteral("Nimi 3 (kolmandas keeles):"));
        EXPECT_EQ(form.DBRadioGroup1->Items.size(), 4);
    }
    // The caption is composed when a form is constructed, so the language is set between the two
    // forms. Without a name the caption ends at the colon.
    dm->ThirdLanguageLcid = 1049;
    dm->ThirdLanguageName = QStringLiteral("vene");
    {
        TfmLDokSaldoArvutEdit form(nullptr, &ds);
        EXPECT_EQ(form.lblNimi3->text(), QStringLiteral("Nimi 3 (kolmandas keeles): vene"));
    }

    for (const char *missing : { "LDSA_NIMI", "LDSA_KONTOD" }) {
        SCOPED_TRACE(missing);
        ds.Insert();
        ds.FieldByName(QStringLiteral("LDSA_NIMI"))->setAsString(QStringLiteral("Uus"));
        ds.FieldByName(QStringLiteral("LDSA_KONTOD"))->setAsString(QStringLiteral("2110"));
        // Both required fields are filled first and one is then emptied, so each pass fails for
        // exactly one reason.
        ds.FieldByName(QLatin1String(missing))->Clear();
        EXPECT_ANY_THROW(ds.Post());
        // Drops the refused row so that the next pass can insert again.
        ds.Cancel();
    }
    // Still the two seeded definitions: neither refused row reached the table.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDOK_SALDO_ARVUTUS")).toInt(), 2);
    ds.Close();
}

} // namespace
