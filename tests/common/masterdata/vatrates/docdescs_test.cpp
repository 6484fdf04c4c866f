/*
 * Drives DocDescSet over a real company database and an in-memory store, so a test can tell
 * loading a kind's row from reading the content that the row links to. load() copies the rows of
 * quTehingudList into the descriptions and hands each one a provider over the fixture's
 * StoredItems. The tests then ask for parts and compare StoredItems::reads before and after, which
 * shows whether content was read again, shared or left alone. SetUp rebuilds kinds, extra print
 * forms and stored items, so a test may change them freely; the menu group and document types are
 * made once for the suite.
 */
#include "common/masterdata/docdescs.h"
#include "platform/db/field.h"
#include "tests/common/masterdata/vatrates/masterdatasite.h"

#include <QBuffer>
#include <map>
#include <tuple>

namespace
{

// Stored items as the provider finds them: content and LAST_MOD by part,
// source and id; it counts what it hands out.
struct StoredItems {
    struct Item {
        QByteArray content;
        rtl::TDateTime lastMod = 0;
    };
    // Keyed in the order part, source, id, while the provider gets part, id and, last of its
    // arguments, source. Part and source are plain ints here, so a swapped pair would compile and
    // just miss the item.
    std::map<std::tuple<int, int, int>, Item> items;
    int reads = 0;

    void put(int part, int source, int id, const QByteArray &content, rtl::TDateTime lastMod)
    {
        // An item put under a key already in use replaces content and time together, which is how
        // a test makes a stored form newer.
        items[{ part, source, id }] = { content, lastMod };
    }
    TDocStreamProvider provider()
    {
        // The lambda holds a pointer to this object, so StoredItems must outlive the descriptions'
        // use of the provider. In return, items put or erased later are seen by providers handed
        // out earlier.
        return [this](int part, int id, bool keep, rtl::TDateTime &stamp,
                   int source) -> std::unique_ptr<QIODevice> {
            const auto found = items.find({ part, source, id });
            if (found == items.end()) return nullptr;
            // With keep set, an equal time counts as unchanged: stored 1 against stamp 1 gives
            // nullptr, stored 2 against stamp 1 gives a stream. A caller can't tell this nullptr
            // from that of a missing item except by its own keep.
            if (keep && found->second.lastMod <= stamp) return nullptr;
            // The caller's stamp changes only when a stream is handed out; on both nullptr returns
            // it stays as it was.
            stamp = found->second.lastMod;
            // Counted after the early returns, so a question answered with nullptr doesn't show up
            // in the tests' read counts.
            ++reads;
            auto stream = std::make_unique<QBuffer>();
            stream->setData(found->second.content);
            // The description gets a stream ready for reading, since readAll on a QBuffer that
            // isn't open gives nothing.
            stream->open(QIODevice::ReadOnly);
            return stream;
        };
    }
};

// Objects that hold what they read; a new screen form holds the built-in one.
struct TextPosting {
    QByteArray text;
    QString docType, kind;
    void ReadFrom(QIODevice &stream) { text = stream.readAll(); }
    void WriteTo(QIODevice &stream) const { stream.write(text); }
    // Keeps the codes so that a test can see that the description passed its own kind on to the
    // posting.
    void SetKindCodes(const QString &t, const QString &k)
    {
        docType = t;
        kind = k;
    }
    void Clear() { text.clear(); }
};

struct TextForm {
    // The starting text must equal the one ResetToDefault sets, as the built-in form is recognised
    // by it.
    QByteArray text = "sisseehitatud";
    void ReadFrom(QIODevice &stream) { text = stream.readAll(); }
    void WriteTo(QIODevice &stream) const { stream.write(text); }
    void ResetToDefault() { text = "sisseehitatud"; }
};

using TestSet = DocDescSet<TextPosting, TextForm>;

// Warehouse kinds MYYK and OST share the company's screen form 100, and
// OST prints with what is an extra print form of MYYK; cash kind KAS belongs
// to the other class.
class DocDescSets : public masterdatatest::MasterDataSuite<DocDescSets>
{
public:
    static void makeCompanies()
    {
        MasterDataSuite::makeCompanies();
        // The blanks around the title matter: a test expects it to arrive trimmed, as it does for
        // the kind's name.
        companySql(QStringLiteral("INSERT INTO DOK_MENYYGRUPP (DOK_MENYYGRUPP_ID, DOK_MENYYGRUPP_TIITEL) "
                                  "VALUES (1, ' Müük ')"));
        // The last value is the document class, which decides whether a kind falls into the set of
        // class 1 or that of class 2.
        companyInsert(QStringLiteral("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS)"),
            { "'ARVE', 'Arve', 2", "'KASSA', 'Kassa', 1" });
    }

protected:
    void SetUp() override
    {
        MasterDataSuite::SetUp();
        // The extra print forms name their kind by code, so they are removed before the kinds.
        companySql(QStringLiteral("DELETE FROM TEH_LIIK_TRYKIVORMID"));
        companySql(QStringLiteral("DELETE FROM TEH_LIIK"));
        companyInsert(
            QStringLiteral(
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, EKR_VORMI_ID, EKR_OMA, "
                "KONT_ID, KONT_OMA, TRYKIVORM_ID, TRYKIVORM_OMA, TELL_OPT, KOONDAB_TEH_LIIK, "
                "ON_INTRASTAT_TEHING, AKTIIVNE, INV_MAHA, E_KIRJA_VORM_ID, DOK_MENYYGRUPP_ID)"),
            { "'MYYK', ' Müük ', 'ARVE', 100, 2, 200, 2, 300, 1, 1, NULL, 1, 1, 1, 7, 1",
                "'OST', 'Ost', 'ARVE', 100, 2, 201, 1, 310, 2, 3, 'MYYK', 0, 0, 0, NULL, NULL",
                "'KAS', 'Kassa', 'KASSA', 0, 0, NULL, NULL, NULL, NULL, 0, NULL, 0, 1, 0, NULL, NULL" });
        // The first value is the row's own id, by which FindPrintForm looks, and the next two are
        // the link to the form. Row 51 therefore links form 310 of source 2.
        companyInsert(
            QStringLiteral("INSERT INTO TEH_LIIK_TRYKIVORMID (TEH_LIIK_TRYKIVORM_ID, TEH_LIIK_KOOD, "
                           "TRYKIVORM_ID, TRYKIVORM_OMA, TEH_LIIK_TRYKIVORM_NIMI)"),
            { "51, 'MYYK', 310, 2, 'Saateleht'", "52, 'MYYK', 311, 1, 'Pakkeleht'" });
        // All items start with time 1, so a later put with 2 counts as newer. Posting 202 is
        // stored from the start with the same time as 200: when the link moves to it, the time
        // alone gives no reason to read it.
        stored.put(ddpScreenForm, 2, 100, "vorm 100", 1);
        stored.put(ddpPosting, 2, 200, "konteering 200", 1);
        stored.put(ddpPosting, 2, 202, "konteering 202", 1);
        stored.put(ddpPrintForm, 1, 300, "trükk 300", 1);
        stored.put(ddpPrintForm, 2, 310, "trükk 310", 1);
        stored.put(ddpPrintForm, 1, 311, "trükk 311", 1);
    }

    // What the warehouse program does: each row into the description of its
    // key, or a new one; with refresh the descriptions not met are dropped.
    void load(TestSet &set, bool refresh)
    {
        // On a refresh every description starts as stale. Nothing in this method takes the mark
        // off again, so that is left to Desc::Load for the rows that are met.
        for (int i = 0; i < set.Count(); ++i)
            set.Item(i)->Stale = refresh;
        db::Query &rows = md->DocDescs->quTehingudList;
        // The set's own class picks the rows, so the parameter has to be set before the query
        // opens.
        rows.ParamByName(QStringLiteral("DOK_KLASS")).setAsInteger(set.DocClass);
        rows.Open();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // Keys compare exactly, so a padded code would not find its description, and a refresh
            // would add a second one for the same kind.
            const strDokID key { rows.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->AsString().trimmed(),
                rows.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed(), set.DocClass };
            // Without refresh no existing description is looked for; a second plain load into a
            // filled set would double its kinds.
            TestSet::Desc *desc = refresh ? set.FindDesc(key) : nullptr;
            if (!desc) desc = set.Add();
            desc->Load(rows, stored.provider(), refresh);
            // The set's flags are taken from the loaded description, so this must follow Load.
            set.NoteKindFlags(*desc);
        }
        rows.Close();
        // Runs from the end because a deletion moves the later items down; going upwards would
        // skip the one after each deleted item. Without refresh nothing is marked and nothing
        // goes.
        for (int i = set.Count() - 1; i >= 0; --i)
            if (set.Item(i)->Stale) set.Delete(i);
    }

    // Searches with the set's own class, so a cash kind isn't found in a set of class 2 even when
    // its codes are right. The result is nullptr when there is no such kind.
    TestSet::Desc *find(TestSet &set, const char *docType, const char *kind)
    {
        return set.FindDesc({ QString::fromLatin1(docType), QString::fromLatin1(kind), set.DocClass });
    }

    StoredItems stored;
};

} // namespace

TEST(DocumentKindKey, BothCodesMustBeEqualExactlyAndTheClassesToo)
{
    // Letter case, a trailing blank or another class each make a different key, and != must give
    // the opposite answer in every case.
    const strDokID key { QStringLiteral("ARVE"), QStringLiteral("MYYK"), 2 };
    const struct {
        strDokID other;
        bool equal;
    } cases[] = {
        { { QStringLiteral("ARVE"), QStringLiteral("MYYK"), 2 }, true },
        { { QStringLiteral("arve"), QStringLiteral("MYYK"), 2 }, false },
        { { QStringLiteral("ARVE"), QStringLiteral("Myyk"), 2 }, false },
        { { QStringLiteral("ARVE "), QStringLiteral("MYYK"), 2 }, false },
        { { QStringLiteral("ARVE"), QStringLiteral("MYYK"), 1 }, false },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(key == c.other, c.equal) << c.other.DOK_TYYP_KOOD.toStdString() << "/"
                                           << c.other.TEH_LIIK_KOOD.toStdString() << "/" << c.other.DOK_KLASS;
        EXPECT_EQ(key != c.other, !c.equal);
    }
}

TEST_F(DocDescSets, TheModuleHasOneEmptySetForEachDocumentClass)
{
    EXPECT_EQ(md->DocDescs->CashDocDescs.DocClass, 1);
    EXPECT_EQ(md->DocDescs->StockDocDescs.DocClass, 2);
    EXPECT_EQ(md->DocDescs->CashDocDescs.Count(), 0);
    EXPECT_EQ(md->DocDescs->StockDocDescs.Count(), 0);
    // Item checks its index and throws, here on an empty set and in the next test at index 2 of a
    // set of two.
    EXPECT_THROW(md->DocDescs->StockDocDescs.Item(0), EDynMasError);
}

TEST_F(DocDescSets, AKindIsTakenFromItsRowWithoutReadingWhatItLinks)
{
    TestSet set(2);
    load(set, false);
    ASSERT_EQ(set.Count(), 2);
    EXPECT_THROW(set.Item(2), EDynMasError);
    EXPECT_EQ(find(set, "ARVE", "KAS"), nullptr);

    TestSet::Desc *sale = find(set, "ARVE", "MYYK");
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->TEH_LIIK_NIMI, QStringLiteral("Müük"));
    EXPECT_EQ(sale->DOK_MENYYGRUPP_TIITEL, QStringLiteral("Müük"));
    EXPECT_TRUE(sale->Active);
    EXPECT_TRUE(sale->Intrastat);
    EXPECT_TRUE(sale->INV_MAHA);
    // The insert in SetUp leaves this column out, so the flag shows what an unset one gives.
    EXPECT_FALSE(sale->INV_PEALE);
    EXPECT_TRUE(sale->KASITSI_KOOSTATAV); // the column's default
    EXPECT_EQ(sale->E_KIRJA_VORM_ID, 7);
    EXPECT_EQ(sale->ScreenFormLink, (TKujundVormID { 100, 2 }));
    EXPECT_EQ(sale->PrintForms[0]->Link, (TKujundVormID { 300, 1 }));
    ASSERT_EQ(sale->ExtraPrintForms.Count(), 2);
    // FindPrintForm takes the row id of the extra form, 52, whereas FindObject below takes the
    // link, {310, 2}, and gives row 51.
    EXPECT_EQ(sale->FindPrintForm(52)->TEH_LIIK_TRYKIVORM_NIMI, QStringLiteral("Pakkeleht"));
    EXPECT_EQ(sale->FindPrintForm(0), nullptr);
    EXPECT_EQ(sale->ExtraPrintForms.FindObject(TKujundVormID { 310, 2 })->TEH_LIIK_TRYKIVORM_ID, 51);
    EXPECT_FALSE(sale->ScreenFormLoaded);
    // Links and names are known by now, yet no content was read; reading waits for LoadPart or
    // LoadPrintForm.
    EXPECT_EQ(stored.reads, 0);

    EXPECT_FALSE(find(set, "ARVE", "OST")->Active);
    // OST is the row with a KOONDAB_TEH_LIIK and it is inactive, so inactive kinds count for the
    // set's flags too. Clear has to take the flags back along with the items.
    EXPECT_TRUE(set.HasConsolidatingKind);
    EXPECT_TRUE(set.HasOrderKind);
    EXPECT_TRUE(set.HasSalesOrderKind);
    EXPECT_TRUE(set.HasPurchaseOrderKind);
    EXPECT_TRUE(set.HasIntrastatKind);
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
    EXPECT_FALSE(set.HasConsolidatingKind);

    TestSet cash(1);
    load(cash, false);
    ASSERT_EQ(cash.Count(), 1);
    EXPECT_NE(find(cash, "KASSA", "KAS"), nullptr);
}

TEST_F(DocDescSets, TwoKindsOfOneScreenFormReadItOnce)
{
    TestSet set(2);
    load(set, false);
    TestSet::Desc *sale = find(set, "ARVE", "MYYK");
    TestSet::Desc *purchase = find(set, "ARVE", "OST");
    sale->LoadPart(ddpScreenForm, false);
    EXPECT_EQ(stored.reads, 1);
    purchase->LoadPart(ddpScreenForm, false);
    EXPECT_EQ(stored.reads, 1);
    EXPECT_EQ(purchase->ScreenForm->text, QByteArray("vorm 100"));
    EXPECT_DOUBLE_EQ(purchase->ScreenFormStamp, 1);
    // The content is shared by copying: each kind has a form object of its own, so changing one
    // leaves the other alone.
    EXPECT_NE(purchase->ScreenForm.get(), sale->ScreenForm.get());

    // A print form in the extra list of one kind and the first slot of
    // another is shared the same way.
    sale->LoadPrintForm(*sale->FindPrintForm(51), false);
    EXPECT_EQ(stored.reads, 2);
    // Row 51 of MYYK and the first slot of OST both link form 310 of source 2. The match goes by
    // that link, not by the slot or row it sits in, so the count stays at 2.
    purchase->LoadPrintForm(*purchase->PrintForms[0], false);
    EXPECT_EQ(stored.reads, 2);
    EXPECT_EQ(purchase->PrintForms[0]->Content->data(), QByteArray("trükk 310"));
    EXPECT_TRUE(purchase->PrintForms[0]->Loaded);
}

TEST_F(DocDescSets, AKindWithoutAScreenFormGetsTheBuiltInOne)
{
    TestSet set(1);
    load(set, false);
    TestSet::Desc *cash = find(set, "KASSA", "KAS");
    cash->LoadPart(ddpScreenForm, false);
    ASSERT_NE(cash->ScreenForm, nullptr);
    EXPECT_EQ(cash->ScreenForm->text, QByteArray("sisseehitatud"));
    // The built-in form counts as loaded, though the provider gave no stream for it.
    EXPECT_TRUE(cash->ScreenFormLoaded);
    // No posting description linked: none at all.
    cash->LoadPart(ddpPosting, false);
    EXPECT_EQ(cash->Posting, nullptr);
    EXPECT_EQ(stored.reads, 0);
}

TEST_F(DocDescSets, ARefreshReadsOnlyWhatChanged)
{
    TestSet set(2);
    load(set, false);
    TestSet::Desc *sale = find(set, "ARVE", "MYYK");
    sale->LoadPart(ddpPosting, false);
    sale->LoadPart(ddpScreenForm, false);
    // Goes through all slots, also those without a link, so loading an empty slot must do no harm.
    for (auto &entry : sale->PrintForms)
        sale->LoadPrintForm(*entry, false);
    sale->LoadPrintForm(*sale->FindPrintForm(51), false);
    EXPECT_EQ(sale->Posting->text, QByteArray("konteering 200"));
    EXPECT_EQ(sale->Posting->kind, QStringLiteral("MYYK"));
    // Posting 200, screen form 100 and print forms 300 and 310 have been read by now. The checks
    // below use the difference, so they hold whatever the exact number is.
    const int afterFirstUse = stored.reads;

    // Nothing stored is newer: nothing is read.
    load(set, true);
    EXPECT_EQ(stored.reads, afterFirstUse);
    // A refresh fills the description that is there instead of replacing it, so the pointer in
    // sale stays good through the loads below.
    EXPECT_EQ(find(set, "ARVE", "MYYK"), sale);

    // A newer screen form is read again; the posting description is not.
    stored.put(ddpScreenForm, 2, 100, "vorm 100 uus", 2);
    load(set, true);
    EXPECT_EQ(stored.reads, afterFirstUse + 1);
    EXPECT_EQ(sale->ScreenForm->text, QByteArray("vorm 100 uus"));
    EXPECT_EQ(sale->Posting->text, QByteArray("konteering 200"));

    // A new posting link is read even though it is no newer; a print form
    // whose link changed waits for its next use; a deleted extra print form
    // goes.
    companySql(
        QStringLiteral("UPDATE TEH_LIIK SET KONT_ID = 202, TRYKIVORM_ID = 311 WHERE TEH_LIIK_KOOD = 'MYYK'"));
    companySql(QStringLiteral("DELETE FROM TEH_LIIK_TRYKIVORMID WHERE TEH_LIIK_TRYKIVORM_ID = 52"));
    load(set, true);
    // Both postings have time 1, so asking with keep and the old stamp would give nullptr. The new
    // text can arrive only if a changed link is read without regard to the stamp.
    EXPECT_EQ(sale->Posting->text, QByteArray("konteering 202"));
    EXPECT_FALSE(sale->PrintForms[0]->Loaded);
    EXPECT_EQ(sale->PrintForms[0]->Link, (TKujundVormID { 311, 1 }));
    ASSERT_EQ(sale->ExtraPrintForms.Count(), 1);
    EXPECT_EQ(sale->FindPrintForm(52), nullptr);
    // The extra form whose row didn't change keeps its content through the refresh.
    EXPECT_TRUE(sale->FindPrintForm(51)->Loaded);

    // A kind that is gone leaves the set.
    companySql(QStringLiteral("DELETE FROM TEH_LIIK WHERE TEH_LIIK_KOOD = 'OST'"));
    load(set, true);
    EXPECT_EQ(set.Count(), 1);
    EXPECT_EQ(find(set, "ARVE", "OST"), nullptr);
}

// The posting and print form are loaded first, so the checks show that old content is taken away
// and not just that none was read.
TEST_F(DocDescSets, ALinkThatGoesAwayLeavesNothingLoaded)
{
    TestSet set(2);
    load(set, false);
    TestSet::Desc *sale = find(set, "ARVE", "MYYK");
    sale->LoadPart(ddpPosting, false);
    sale->LoadPrintForm(*sale->PrintForms[0], false);
    companySql(
        QStringLiteral("UPDATE TEH_LIIK SET KONT_ID = NULL, KONT_OMA = NULL WHERE TEH_LIIK_KOOD = 'MYYK'"));
    load(set, true);
    EXPECT_EQ(sale->Posting, nullptr);
    EXPECT_DOUBLE_EQ(sale->PostingStamp, 0);
    // The flag says that the link has been dealt with, not that there is a posting: it is true
    // beside a null Posting.
    EXPECT_TRUE(sale->PostingLoaded);

    // A print form whose stored item is gone is emptied.
    stored.items.erase({ ddpPrintForm, 1, 300 });
    sale->LoadPrintForm(*sale->PrintForms[0], false);
    EXPECT_TRUE(sale->PrintForms[0]->Content->data().isEmpty());
    EXPECT_DOUBLE_EQ(sale->PrintForms[0]->Stamp, 0);
}
