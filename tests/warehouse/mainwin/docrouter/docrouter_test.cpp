/*
 * Drives the warehouse document router with windows whose data live in memory, and checks how
 * stored screen forms and posting descriptions are loaded. installMakers registers functions that
 * build TestDocWindow objects; the router calls them with a document description, and the tests
 * read the fields it filled and the counters the makers kept. A second fixture stores form streams
 * in the company and the common database, loads the description sets over them and asks which
 * fields are usable. The makers are registered globally, so a test installs them before it opens
 * documents, and TearDown removes them.
 */
#include "common/docdesc/builtinforms.h"
#include "common/docdesc/screenform.h"
#include "common/masterdata/ladumaindata.h"
#include "common/printdata/descprovider.h"
#include "common/printdata/descstorage.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/docrouter.h"

#include <QAction>
#include <QBuffer>
#include <QMdiArea>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace warehouse;

namespace
{

// Field types are not listed here: typeOf derives them from the names, so a new column has to fit
// its rules or get a rule of its own.
const QStringList kHeadColumns = { "L_DOK_HEAD_ID", "DOK_PEREKOND_ID", "DOK_KUUP", "PART_ID", "PART_KOHT_ID",
    "ISIK_ID", "VAL_KOOD", "MAKSE_T_ID", "TARNE_T_ID", "W_TRANSPORT_METHODS_ID", "TRANSPORT_NOTES", "HK_ID",
    "ALUSDOK_ID", "ALUSDOK_KLASS", "MAKSUSTAMIS_KUUP", "LAHTE_LADU", "SIHT_LADU", "LEPING_ID", "PROJEKT_ID",
    "OBJKL_KOOD", "L_DOK_KIRJELDUS1", "L_DOK_KIRJELDUS2", "L_DOK_KIRJELDUS3", "SOODUSTUS", "SELGITUS",
    "DOK_TEG_NIMI", "DOK_TEG_NR", "VIITENUMBER", "OSTU_VIIDE", "KOIK_KOKKU_VAL", "SUMMA", "LAHTE_KASSA",
    "SIHT_KASSA" };
const QStringList kRowColumns = { "L_DOK_READ_ID", "L_DOK_REA_NUM", "ART_ID", "KOGUS", "HIND_VAL",
    "SOODUSTUS", "SN_NUM", "PARTII_EAN", "TELL_REA_NUM" };

// The order of the tests matters. ART_ID has to be taken out before the _ID ending makes it an
// integer, since articles have codes like ABC, and SN_NUM is kept out of the _NUM rule because
// serial numbers are texts like SN1.
db::FieldType typeOf(const QString &name)
{
    if (name == "DOK_KUUP" || name == "MAKSUSTAMIS_KUUP") return db::FieldType::Date;
    if (name == "KOGUS" || name == "HIND_VAL" || name == "KOIK_KOKKU_VAL" || name == "SUMMA"
        || name == "SOODUSTUS")
        return db::FieldType::Float;
    if (name == "ART_ID") return db::FieldType::String;
    if (name.endsWith("_ID") || name.endsWith("_LADU") || name.endsWith("_KASSA") || name.endsWith("KLASS")
        || (name.endsWith("_NUM") && name != "SN_NUM"))
        return db::FieldType::Integer;
    return db::FieldType::String;
}

// Strings get room for 250 characters, the other types the size 0. Fields must be added before
// CreateDataSet builds the table from them.
void makeTable(db::MemTable &table, const QStringList &columns)
{
    for (const QString &name : columns)
        table.addField(name, typeOf(name), typeOf(name) == db::FieldType::String ? 250 : 0);
    table.CreateDataSet();
}

// A document window as the document windows will be: its head and rows in
// memory, the document it shows named by the head id.
class TestDocWindow : public QWidget, public TLaduDocWindow
{
public:
    // Leaves one posted head row, so a caller has to call head.Edit() before set(). The New maker
    // passes 0 as head id for a document that is not stored yet.
    TestDocWindow(TDocDesc &desc, int headId)
        : m_desc(desc)
        , m_headId(headId)
    {
        makeTable(head, kHeadColumns);
        makeTable(rows, kRowColumns);
        head.Append();
        head.FieldByName("L_DOK_HEAD_ID")->setAsInteger(headId);
        head.Post();
    }
    QWidget *Widget() override { return this; }
    int DocClass() const override { return m_desc.DocClass; }
    // The id given at creation; later changes of the head row do not alter it.
    int HeadId() const override { return m_headId; }
    TDocDesc &Desc() override { return m_desc; }
    db::DataSet &Head() override { return head; }
    db::DataSet *Rows() override { return &rows; }
    // Pretends to delete: returns deleteCode, where 0 means success, and fills in the reason in
    // either case. Neither table is changed.
    int DeleteDocument(bool, QString &text) override
    {
        text = QStringLiteral("Dokument on kinnitatud");
        return deleteCode;
    }
    // Needs the head in edit or append state; posting is left to the caller.
    void set(const char *name, const QVariant &value) { head.FieldByName(name)->setValue(value); }
    QVariant get(const char *name) { return head.FieldByName(name)->Value(); }

    db::MemTable head, rows;
    // A test sets this to a value other than 0 to make the window refuse its deletion.
    int deleteCode = 0;

private:
    // A reference into the loaded description sets, which therefore have to outlive the window.
    TDocDesc &m_desc;
    int m_headId;
};

// Each test gets its own router over an MDI area, with the description sets on built-in forms. The
// test decides which document classes have makers: 2 for warehouse documents, 1 for cash
// documents.
class DocRouter : public companytest::MasterDataSuite<DocRouter>
{
public:
    static void makeCompanies()
    {
        // MYYK, TELL and OST carry the TELL_OPT values 1, 2 and 3, which decide whether rows are
        // linked to an order. MYYK and TELL share a menu group, OST has none. Number 3 has its
        // higher version under the lower id, so picking by highest id would give 504 instead of
        // 503.
        const QStringList seed = {
            "INSERT INTO DOK_MENYYGRUPP (DOK_MENYYGRUPP_ID, DOK_MENYYGRUPP_TIITEL) VALUES (1, 'Müük')",
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('ARVE', 'Arve', 2)",
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('KASSA', 'Kassa', 1)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, TELL_OPT, "
            "DOK_MENYYGRUPP_ID) VALUES ('MYYK', 'Müügiarve', 'ARVE', 1, 1, 1)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, TELL_OPT, "
            "DOK_MENYYGRUPP_ID) VALUES ('TELL', 'Tellimus', 'ARVE', 1, 2, 1)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, TELL_OPT) "
            "VALUES ('OST', 'Ostuarve', 'ARVE', 1, 3)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE) "
            "VALUES ('VANA', 'Vana liik', 'ARVE', 0)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE) "
            "VALUES ('KSS', 'Sissetulek', 'KASSA', 1)",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE) "
            "VALUES (501, 1, 'ARVE', 'MYYK', 1, 0)",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE) "
            "VALUES (502, 2, 'ARVE', 'MYYK', 1, 0)",
            // Number 3 in two versions, the newer one first made.
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE) "
            "VALUES (503, 3, 'ARVE', 'MYYK', 2, 0)",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE) "
            "VALUES (504, 3, 'ARVE', 'MYYK', 1, 1)",
            "INSERT INTO R_DOK (R_DOK_HEAD_ID, DOK_TYYP_KOOD, TEH_LIIK_KOOD) VALUES (601, 'KASSA', 'KSS')",
        };
        addCompany({ .code = QStringLiteral("LRUUT"), .file = QStringLiteral("lruut.fdb"), .seed = seed });
        // The kinds of StoredForms, in a company of their own so that the
        // menus above stay as they are: OMA links a company form, YLD a
        // common one, POLE a form that is not stored, KATKI a damaged one,
        // KAS a cash kind with the company's cash form.
        addCompany({ .code = QStringLiteral("LVORM"),
            .file = QStringLiteral("lvorm.fdb"),
            .seed = {
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('ARVE', 'Arve', 2)",
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('KASSA', 'Kassa', 1)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA) VALUES ('OMA', 'Oma vorm', 'ARVE', 1, 700, 2, 800, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('YLD', 'Üldvorm', 'ARVE', 1, 710, 1)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('POLE', 'Vormita', 'ARVE', 1, 799, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('KATKI', 'Katkine', 'ARVE', 1, 720, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('KAS', 'Kassa', 'KASSA', 1, 730, 2)",
            } });
    }

protected:
    void SetUp() override
    {
        // Comes first, as md has to exist before description sets can be loaded into it.
        MasterDataSuite::SetUp();
        boxes = std::make_unique<ui::ScriptedScope>();
        LoadDocDescSets(*md, false);
        // Every field usable, so that each test shows its own rule.
        TStockDocDescSet &stock = md->DocDescs->StockDocDescs;
        for (int i = 0; i < stock.Count(); ++i) {
            // The cast relies on the forms of the warehouse set having grids. The cash forms are
            // left as they are.
            auto &form = static_cast<TDocFormDescGrids &>(ScreenFormOf(*stock.Item(i)));
            for (TFormControlDesc *control : form.Controls)
                control->Enabled = true;
            for (TGridDesc *grid : form.Grids)
                for (TGridColDesc *column : grid->Columns)
                    column->Enabled = true;
        }
        area = std::make_unique<QMdiArea>();
        // The function reads readOnly at each call, so a test can change the flag after the router
        // is made.
        router = std::make_unique<TLaduDocRouter>(area.get(), [this] { return readOnly; });
    }
    void TearDown() override
    {
        // The makers capture this fixture, so the global entries are emptied before it goes.
        InstallDocMakers(1, {});
        InstallDocMakers(2, {});
        // The router was given a pointer to the area and goes first; the area then takes its
        // windows along while the descriptions they refer to still exist.
        router.reset();
        area.reset();
        boxes.reset();
        MasterDataSuite::TearDown();
    }

    // Makers whose windows are test windows; new documents are dated newDate.
    void installMakers(int docClass)
    {
        TLaduDocMakers makers;
        makers.Open = [this](TDocDesc &desc, int headId) {
            // Counts real creations; a window that is merely brought forward does not pass through
            // here.
            ++opened;
            openedHeads << headId;
            return new TestDocWindow(desc, headId);
        };
        // A new document gets head id 0, the day from newDate and the family the router passes.
        // newDate is read while the router's call runs, so it has to be set before that.
        makers.New = [this](TDocDesc &desc, int family) {
            auto *window = new TestDocWindow(desc, 0);
            window->head.Edit();
            window->set("DOK_KUUP", newDate);
            window->set("DOK_PEREKOND_ID", family);
            // Not owned here; the next new document of either class replaces the pointer.
            lastNew = window;
            return window;
        };
        // Deletes through pendingSql, and the test looks for the row through the matching
        // pendingRows. Returning 0 reports success to the router.
        makers.Delete = [this](TDocDesc &, int headId, bool, QString &) {
            companytest::pendingSql(
                *dm, QStringLiteral("DELETE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(headId));
            return 0;
        };
        InstallDocMakers(docClass, makers);
    }

    // Gives a kind's position within the set, which is what NewLDok and the menu entries work
    // with. An unknown kind gives -1, so a misspelt code must not go on to Item().
    int stockPosition(const QString &kind)
    {
        TStockDocDescSet &set = md->DocDescs->StockDocDescs;
        for (int i = 0; i < set.Count(); ++i)
            if (set.Item(i)->TEH_LIIK_KOOD == kind) return i;
        return -1;
    }

    // A warehouse base of the kind: EEK of 2010 with two rows, one with a serial number.
    std::unique_ptr<TestDocWindow> stockBase(const QString &kind)
    {
        // 501 is also the id of a seeded MYYK document, but the contents filled in below exist in
        // memory alone.
        auto base
            = std::make_unique<TestDocWindow>(*md->DocDescs->StockDocDescs.Item(stockPosition(kind)), 501);
        base->head.Edit();
        base->set("DOK_PEREKOND_ID", 77);
        base->set("DOK_KUUP", QDate(2010, 12, 20));
        base->set("PART_ID", 101);
        base->set("VAL_KOOD", "EEK");
        base->set("MAKSE_T_ID", 4);
        base->set("LAHTE_LADU", 1);
        base->set("SIHT_LADU", 0);
        base->set("DOK_TEG_NIMI", "Müügiarve");
        base->set("DOK_TEG_NR", "12");
        base->set("VIITENUMBER", "555");
        base->set("KOIK_KOKKU_VAL", 100.0);
        base->head.Post();
        // At the fixed rate of 15.6466 kroons the prices are 1 and 2 euros. Null and empty text
        // are mixed: the first row has a null SN_NUM and an empty PARTII_EAN, the second a null
        // PARTII_EAN.
        const QVariantList rowValues[] = { { 1, 9001, "ABC", 2.0, 15.6466, QVariant(), "" },
            { 2, 9002, "P2", 1.0, 31.2932, "SN1", QVariant() } };
        for (const QVariantList &row : rowValues) {
            base->rows.Append();
            // Runs parallel to the values above: a change of order or number has to be made in
            // both, and in the loop's 7.
            const char *names[]
                = { "L_DOK_READ_ID", "L_DOK_REA_NUM", "ART_ID", "KOGUS", "HIND_VAL", "SN_NUM", "PARTII_EAN" };
            for (int i = 0; i < 7; ++i)
                base->rows.FieldByName(names[i])->setValue(row[i]);
            base->rows.Post();
        }
        return base;
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<QMdiArea> area;
    std::unique_ptr<TLaduDocRouter> router;
    bool readOnly = false;
    int opened = 0;
    QList<int> openedHeads;
    // Lies in the euro period, so new documents are dated after the changeover unless a test sets
    // another day.
    QDate newDate { 2011, 1, 3 };
    TestDocWindow *lastNew = nullptr;
};

// OST has no group and stands at the top level, while MYYK and TELL sit in the submenu of their
// group.
TEST_F(DocRouter, NewMenusListActiveKindsByGroupEnabledOnlyWithAWindow)
{
    QMenu menu;
    int clicked = -1;
    BuildNewLDokMenu(md->DocDescs->StockDocDescs, menu, [&](int position) { clicked = position; });
    QStringList top;
    QMenu *group = nullptr;
    for (QAction *entry : menu.actions()) {
        top << entry->text();
        if (entry->menu()) group = entry->menu();
    }
    EXPECT_EQ(top, QStringList({ "Ostuarve", "Müük" })) << "the inactive kind is left out";
    ASSERT_TRUE(group);
    ASSERT_EQ(group->actions().size(), 2);
    QAction *sale = group->actions()[0];
    EXPECT_EQ(sale->text(), "Müügiarve");
    // The entry carries the kind's position in the description set, not its place in the menu,
    // because groups and left-out kinds make the two differ.
    EXPECT_EQ(sale->data().toInt(), stockPosition("MYYK"));
    EXPECT_FALSE(sale->isEnabled()) << "no warehouse window is installed";

    installMakers(2);
    // Enabling is settled while the menu is built, so it is built again once the makers are there.
    // The first entry is enabled afterwards, which shows that the old entries were replaced and
    // not added to.
    BuildNewLDokMenu(md->DocDescs->StockDocDescs, menu, [&](int position) { clicked = position; });
    QAction *purchase = menu.actions().value(0);
    ASSERT_TRUE(purchase);
    EXPECT_TRUE(purchase->isEnabled());
    purchase->trigger();
    EXPECT_EQ(clicked, stockPosition("OST"));

    QMenu cash;
    // Class 1 has no makers at this point, since installMakers(2) covers warehouse documents
    // alone.
    BuildNewRDokMenu(md->DocDescs->CashDocDescs, cash, [](int) {});
    ASSERT_EQ(cash.actions().size(), 1);
    EXPECT_EQ(cash.actions()[0]->text(), "Sissetulek");
    EXPECT_FALSE(cash.actions()[0]->isEnabled()) << "the cash window is not installed";
}

TEST_F(DocRouter, OpenReadsTheKindAndReusesTheOpenWindow)
{
    // The inner catch compares the text and throws on, so that EXPECT_THROW still sees the
    // exception.
    EXPECT_THROW(
        {
            try {
                router->OpenLDok(501);
            } catch (const EAppError &e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), DocWindowMissingText(2));
                throw;
            }
        },
        EAppError);
    // A failed opening must not leave an empty subwindow behind.
    EXPECT_TRUE(area->subWindowList().isEmpty());

    installMakers(2);
    // Just the id is passed; the kind MYYK comes from the document's row.
    TLaduDocWindow *first = router->OpenLDok(501);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Desc().TEH_LIIK_KOOD, "MYYK");
    // However 501 is asked for, by id, by id and class or with a row, the same pointer comes back
    // and the maker has run once.
    EXPECT_EQ(router->OpenLDok(501), first);
    EXPECT_EQ(router->OpenDok(501, 2), first);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(router->OpenLDokAtRow(501, 0, true), first);
    // An unknown id and a class that does not exist give a null pointer, whereas an unknown kind
    // code throws.
    EXPECT_EQ(router->OpenLDok(9999), nullptr);
    EXPECT_EQ(router->OpenDok(501, 3), nullptr);
    EXPECT_THROW(router->OpenLDokByKind(777, "ARVE", "POLE"), EAppError);

    // 502 exists and its class has makers, so the null result comes from the flag. The window
    // opened earlier stays.
    readOnly = true;
    EXPECT_EQ(router->OpenLDok(502), nullptr);
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(opened, 1);
}

TEST_F(DocRouter, NewFromAKroonBaseTakesEurosFrom2011)
{
    installMakers(2);
    installMakers(1);
    // rate is the factor expected on amounts: one euro is 15.6466 kroons, hence 1 / 15.6466 for
    // the first day, and 1 for the day before it, when the kroon stays.
    struct Case {
        QDate date;
        const char *currency;
        double rate;
    } cases[] = { { QDate(2011, 1, 1), "EUR", 1 / 15.6466 }, { QDate(2010, 12, 31), "EEK", 1 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        // Has to be set before NewLDok, because the New maker dates the document with it and the
        // currency follows from that day.
        newDate = c.date;
        auto base = stockBase("MYYK");
        TLaduDocWindow *made = router->NewLDok(stockPosition("TELL"), base.get(), false, false);
        ASSERT_EQ(made, lastNew);
        TestDocWindow &doc = *lastNew;
        EXPECT_EQ(doc.get("VAL_KOOD").toString().trimmed(), c.currency);
        EXPECT_EQ(doc.get("PART_ID").toInt(), 101);
        EXPECT_EQ(doc.get("DOK_PEREKOND_ID").toInt(), 77);
        // Id and class together name the base document: 501 in class 2.
        EXPECT_EQ(doc.get("ALUSDOK_ID").toInt(), 501);
        EXPECT_EQ(doc.get("ALUSDOK_KLASS").toInt(), 2);
        // Put together from the base's DOK_TEG_NIMI, DOK_TEG_NR and DOK_KUUP, so the day is that
        // of the base and not of the new document.
        EXPECT_EQ(doc.get("SELGITUS").toString(), "Alus: Müügiarve nr 12 20.12.2010");
        EXPECT_EQ(doc.get("LAHTE_LADU").toInt(), 1);
        ASSERT_EQ(doc.rows.RecordCount(), 2);
        doc.rows.First();
        // In the euro case this comes to about 1. EXPECT_DOUBLE_EQ allows for the last bits of the
        // division but not for a rounded rate.
        EXPECT_DOUBLE_EQ(doc.rows.FieldByName("HIND_VAL")->AsFloat(), 15.6466 * c.rate) << "not rounded";
        EXPECT_EQ(doc.rows.FieldByName("TELL_REA_NUM")->AsInteger(), 9001)
            << "option 1 into option 2 links rows";
        doc.rows.Next();
        EXPECT_EQ(doc.rows.FieldByName("SN_NUM")->AsString(), "SN1");

        // A cash document from the same base: the total converted and rounded to cents.
        router->NewRDok(0, base.get(), false, false);
        // lastNew is the cash window now, while doc still refers to the warehouse one.
        EXPECT_EQ(lastNew->get("VAL_KOOD").toString().trimmed(), c.currency);
        // 100 / 15.6466 = 6.391..., which rounds to 6.39; without conversion the total stays 100.
        EXPECT_DOUBLE_EQ(lastNew->get("SUMMA").toDouble(), c.rate == 1 ? 100.0 : 6.39);
        // The class is that of the base, a warehouse document, not of the new cash document.
        EXPECT_EQ(lastNew->get("ALUSDOK_KLASS").toInt(), 2);
    }
}

TEST_F(DocRouter, CopyAndReversedDropWhatTheyMust)
{
    installMakers(2);
    auto base = stockBase("MYYK");
    // Into a purchase kind (option 3): no order link; reversed swaps the
    // warehouses and drops terms and references.
    router->NewLDok(stockPosition("OST"), base.get(), true, true);
    // With the same kind of base as in the test before, the link to 501, the family 77 and the
    // explanation are gone here; the family is 0.
    TestDocWindow &doc = *lastNew;
    EXPECT_TRUE(doc.get("ALUSDOK_ID").isNull());
    EXPECT_EQ(doc.get("DOK_PEREKOND_ID").toInt(), 0);
    EXPECT_EQ(doc.get("SELGITUS").toString(), "");
    EXPECT_TRUE(doc.get("MAKSE_T_ID").isNull());
    EXPECT_TRUE(doc.get("VIITENUMBER").isNull());
    // Warehouse 1 moves from source to target. The base's target was 0, which counts as none and
    // leaves the new source null.
    EXPECT_TRUE(doc.get("LAHTE_LADU").isNull());
    EXPECT_EQ(doc.get("SIHT_LADU").toInt(), 1);
    doc.rows.First();
    EXPECT_TRUE(doc.rows.FieldByName("TELL_REA_NUM")->IsNull());
}

// What is copied depends on the form of the new document's kind: a field that is not usable there
// stays empty even when the base has a value.
TEST_F(DocRouter, FieldsNotUsableOnTheNewFormAreNotCopied)
{
    installMakers(2);
    TDocDesc &desc = *md->DocDescs->StockDocDescs.Item(stockPosition("TELL"));
    TDocFormDesc &form = ScreenFormOf(desc);
    // Checked beforehand, so that the empty partner below can be put down to the control switched
    // off here.
    ASSERT_TRUE(form.IsFieldUsable("PART_ID", QString()));
    for (TFormControlDesc *control : form.Controls)
        if (control->FieldName == "PART_ID") control->Enabled = false;
    auto base = stockBase("MYYK");
    router->NewLDok(stockPosition("TELL"), base.get(), false, false);
    EXPECT_TRUE(lastNew->get("PART_ID").isNull());
    EXPECT_FALSE(form.IsFieldUsable("HIND_VAL", "L_DOK_KM")) << "a column of another grid";
}

TEST_F(DocRouter, DeleteWithoutAWindowGoesThroughTheInstalledMaker)
{
    installMakers(2);
    // Id 0 and an id without a row give false, although the installed maker would report success
    // for them.
    EXPECT_FALSE(router->DeleteLDok(0, true));
    EXPECT_FALSE(router->DeleteLDok(9999, true));
    EXPECT_TRUE(router->DeleteLDok(502, true));
    EXPECT_TRUE(
        companytest::pendingRows(*dm, "SELECT 1 FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = 502").isEmpty());

    // An open window deletes through its own document and keeps it on failure.
    auto *window = static_cast<TestDocWindow *>(router->OpenLDok(501));
    window->deleteCode = 3;
    // The window's code 3 makes the router return false. The maker's Delete would have returned 0,
    // so the answer shows that the window was asked instead.
    EXPECT_FALSE(router->DeleteLDok(501, false));
    EXPECT_EQ(router->FindDocWindow(2, 501, false), window);
}

// A form's stream as the designer stores it: the built-in warehouse (or
// cash) form with the named head fields not usable.
QByteArray formStream(int docClass, const QStringList &notUsable)
{
    // The form is made with its default fields, changed, and written by its own SaveToStream, so
    // the bytes have the layout the reader expects. An empty notUsable leaves the default
    // settings.
    std::unique_ptr<TDocFormDesc> form;
    if (docClass == 1) {
        auto cash = std::make_unique<RDokForm>();
        cash->MakeDefault();
        form = std::move(cash);
    } else {
        auto stock = std::make_unique<LDokForm>();
        stock->MakeDefault(kWarehouseFormSales);
        form = std::move(stock);
    }
    for (TFormControlDesc *control : form->Controls)
        if (notUsable.contains(control->FieldName)) control->Enabled = false;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    form->SaveToStream(buffer);
    return buffer.data();
}

// The description sets of Norvic over the stored forms of company LVORM and
// of the common database.
class StoredForms : public companytest::MasterDataSuite<DocRouter>
{
protected:
    // Opens LVORM itself instead of running the SetUp of the suite, and TearDown closes it again.
    // DocRouter is the template argument here and brings its companies; its router and makers are
    // not part of this fixture.
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("LVORM")));
        // Updates the row when the VORM_ID exists and inserts it otherwise, so storing an id again
        // raises no key error.
        const QString form
            = QStringLiteral("UPDATE OR INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                             "VALUES (:ID, :KLASS, 'Vorm', :SISU) MATCHING (VORM_ID)");
        // The switched-off field tells later which form was read: 700 in the company database
        // lacks the partner, 710 in the common database lacks the payment terms.
        store(dm->dbFirma, form, 700, 2, formStream(2, { "PART_ID" }));
        store(dm->dbMainData, form, 710, 2, formStream(2, { "MAKSE_T_ID" }));
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end.
        store(dm->dbFirma, form, 720, 2, QByteArray("\x05\x00\x00\x00katki", 9));
        store(dm->dbFirma, form, 730, 1, formStream(1, { "PART_ID" }));
        posting(QByteArrayLiteral("esimene"), QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    }
    void TearDown() override
    {
        close();
        boxes.reset();
    }

    // Writes in a transaction of its own and commits, so that reads in other transactions can see
    // the form. The statement passed in has to use the parameters ID, KLASS and SISU.
    void store(db::Database &db, const QString &sql, int id, int docClass, const QByteArray &content)
    {
        db::Transaction tr(&db);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        q.setSQL(sql);
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ParamByName(QStringLiteral("KLASS")).setAsInteger(docClass);
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
        q.ExecQuery();
        tr.Commit();
    }
    // The company's posting description 800, with LAST_MOD when one is given.
    void posting(const QByteArray &content, const QDateTime &lastMod = {})
    {
        // With a time, row 800 is created or updated together with LAST_MOD. Without one just the
        // content is written, which needs the row to exist already, as it does after SetUp.
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        q.setSQL(lastMod.isValid()
                ? QStringLiteral(
                    "UPDATE OR INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) "
                    "VALUES (800, 'Oma', :SISU, :LAST_MOD) MATCHING (KONT_ID)")
                : QStringLiteral("UPDATE KONTEERINGUD SET KONT_SISU = :SISU WHERE KONT_ID = 800"));
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
        // The statement without a time has no such parameter, so it must not be set there.
        if (lastMod.isValid()) q.ParamByName(QStringLiteral("LAST_MOD")).setAsDateTime(lastMod);
        q.ExecQuery();
        tr.Commit();
    }

    // With refresh, what is loaded stays, apart from posting descriptions whose stored row is
    // newer; without it the stored descriptions are read anew.
    void load(bool refresh) { LoadDocDescSets(*md, refresh, StoredDescProvider(*dm)); }
    TDocDesc &kind(const char *code, int docClass = 2)
    {
        TDocDescSetBase &set = docClass == 1 ? static_cast<TDocDescSetBase &>(md->DocDescs->CashDocDescs)
                                             : md->DocDescs->StockDocDescs;
        TDocDesc *desc = set.FindDescAt({ docClass == 1 ? "KASSA" : "ARVE", code, docClass });
        // Ends the test with the kind's code, since callers receive a reference and could not
        // check for null.
        if (!desc) throw std::logic_error(code);
        return *desc;
    }
    QByteArray postingOf(TDocDesc &desc)
    {
        // The cast fits descriptions from the warehouse set, so no cash kind may be passed. The
        // text "(none)" tells a posting that is not loaded from one with empty content.
        auto &full = static_cast<TStockDocDescSet::Desc &>(desc);
        auto *posting = dynamic_cast<TLaduPostingDesc *>(full.Posting.get());
        return posting ? posting->Content : QByteArray("(none)");
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
};

TEST_F(StoredForms, EachKindTakesItsOwnStoredFormOrKeepsTheBuiltInOne)
{
    load(false);
    struct Case {
        const char *kind;
        int docClass;
        bool partnerUsable, termsUsable;
    } cases[] = {
        { "OMA", 2, false, true }, // the company's form
        { "YLD", 2, true, false }, // the common database's form
        { "POLE", 2, true, true }, // no such row: the built-in form
        { "KAS", 1, false, false }, // a cash form, read as one; it has no terms
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        TDocFormDesc &form = ScreenFormOf(kind(c.kind, c.docClass));
        EXPECT_EQ(form.IsFieldUsable("PART_ID", QString()), c.partnerUsable);
        EXPECT_EQ(form.IsFieldUsable("MAKSE_T_ID", QString()), c.termsUsable);
    }
    // Form 799, which POLE links, does not exist; unlike a damaged form, that is passed over
    // without a box.
    EXPECT_TRUE((*boxes)->shown().empty());

    // Without a provider, as before: every kind on its built-in form.
    LoadDocDescSets(*md, false);
    // The stored form of OMA has no usable partner field, so a usable one shows that the built-in
    // form is back.
    EXPECT_TRUE(ScreenFormOf(kind("OMA")).IsFieldUsable("PART_ID", QString()));
}

TEST_F(StoredForms, RefreshReadsAPostingDescriptionOnlyWhenItIsNewer)
{
    load(false);
    // Reads the posting now, so that the refreshes below have a loaded content and time to compare
    // with.
    kind("OMA").LoadPart(ddpPosting, false);
    EXPECT_EQ(postingOf(kind("OMA")), "esimene");

    posting("vana aeg"); // content changed, LAST_MOD not
    load(true);
    // The stored content has changed, but its time is no later than the one already read, so the
    // first content stays.
    EXPECT_EQ(postingOf(kind("OMA")), "esimene");

    // Saved as the editor saves it: LAST_MOD follows the write.
    TStorageKeeper keeper = TStorageKeeper::ForPostingDescs();
    TDescStorage storage;
    TDescValues values;
    values.Name = QStringLiteral("Oma");
    values.Content = QByteArrayLiteral("teine");
    // Saving through the storage gives the row a later LAST_MOD than the one from SetUp, which the
    // next refresh notices.
    ASSERT_EQ(storage.SaveRow(keeper, TDescKind::Posting, TDescPlace::Company, 800, values),
        TDescSaveStatus::Saved);
    load(true);
    EXPECT_EQ(postingOf(kind("OMA")), "teine");

    // A screen form keeps no time of writing: with keep it is not read again.
    EXPECT_FALSE(ScreenFormOf(kind("OMA")).IsFieldUsable("PART_ID", QString()));
    // Overwrites form 700 with one whose partner field is usable. The statement keeps the
    // parameter names that store() fills.
    store(dm->dbFirma,
        QStringLiteral(
            "UPDATE EKRAANIVORMID SET VORM_SISU = :SISU WHERE VORM_ID = :ID AND DOK_KLASS = :KLASS"),
        700, 2, formStream(2, {}));
    load(true);
    EXPECT_FALSE(ScreenFormOf(kind("OMA")).IsFieldUsable("PART_ID", QString()));
    // Loading without refresh is what brings in the changed form.
    load(false);
    EXPECT_TRUE(ScreenFormOf(kind("OMA")).IsFieldUsable("PART_ID", QString()));
}

TEST_F(StoredForms, ADamagedFormWarnsOnceAndLeavesTheBuiltInForm)
{
    load(false);
    TDocFormDesc &form = ScreenFormOf(kind("KATKI"));
    EXPECT_TRUE(form.IsFieldUsable("PART_ID", QString()));
    // A fresh built-in form to compare with, since a stream that breaks off halfway could leave
    // extra controls or too few.
    LDokForm builtIn;
    builtIn.MakeDefault(kWarehouseFormSales);
    EXPECT_EQ(form.Controls.Count(), builtIn.Controls.Count()) << "nothing of the damaged stream stays";
    // The count is followed from here: 1 after the first use, still 1 after another use and a
    // refresh, 2 after loading anew.
    ASSERT_EQ((*boxes)->messages().size(), 1u);
    EXPECT_EQ((*boxes)->last().title, "Hoiatus");
    EXPECT_EQ((*boxes)->last().text,
        "Dokumendiliigi KATKI salvestatud ekraanivormi ei saa lugeda (Wrong file format).\n"
        "Kasutatakse vaikimisi ekraanivormi.");

    // Neither the next use nor a refresh reads or tells it again; loading anew does.
    ScreenFormOf(kind("KATKI"));
    load(true);
    ScreenFormOf(kind("KATKI"));
    EXPECT_EQ((*boxes)->messages().size(), 1u);
    load(false);
    ScreenFormOf(kind("KATKI"));
    EXPECT_EQ((*boxes)->messages().size(), 2u);
}

// A link's "LDOK" command opens the newest version of the numbered document
// of the type through the router; a number that is none, a missing type and
// a read-only company open nothing, a document not found is said so.
TEST_F(DocRouter, LinkCommandLDokOpensTheNewestVersionOfTheNumberedDocument)
{
    TdmOtsijaLadu finder(*dm, *md);
    // The main window has a router of its own, reached by DocRouter() below. The makers are
    // shared, so openedHeads still records what it opens.
    TfmMainLadu main;
    installMakers(2);
    // The cases run in order on one main window, and the last depends on the one before: 503 is
    // open by then, so nothing new is opened. In the read-only case number 2 does exist, so the
    // flag alone stops it. In the case with A=1 neither the order of the parameters, the extra one
    // nor the blank before 3 matters.
    const struct {
        QStringList params;
        bool readOnly;
        const char *message; // none: no box
        QList<int> opened;
    } cases[] = {
        { { "DOK_NR=kolm", "DOK_TYYP=ARVE" }, false, nullptr, {} },
        { { "DOK_NR=0", "DOK_TYYP=ARVE" }, false, nullptr, {} },
        { { "DOK_NR=-3", "DOK_TYYP=ARVE" }, false, nullptr, {} },
        { { "DOK_NR=3", "DOK_TYYP= " }, false, nullptr, {} },
        { { "DOK_NR=3" }, false, nullptr, {} },
        { { "DOK_NR=99", "DOK_TYYP=ARVE" }, false, "Ei leia dokumenti ARVE nr.99", {} },
        { { "DOK_NR=3", "DOK_TYYP=KASSA" }, false, "Ei leia dokumenti KASSA nr.3", {} },
        { { "DOK_NR=3", "DOK_TYYP=ARVEARVEARVEARVE" }, false, "Ei leia dokumenti ARVEARVEARVEARVE nr.3", {} },
        { { "DOK_NR=2", "DOK_TYYP=ARVE" }, true, nullptr, {} },
        { { "DOK_TYYP=ARVE", "A=1", "DOK_NR= 3" }, false, nullptr, { 503 } },
        // The open window is brought forward, not opened again.
        { { "DOK_NR=3", "DOK_TYYP=ARVE" }, false, nullptr, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.params.join(QLatin1Char('&')).toStdString());
        (*boxes)->clearShown();
        // Openings are counted for each case by itself; otherwise 503 would show up again in the
        // last one.
        openedHeads.clear();
        // Set in each round, which also switches it off again after the read-only case.
        main.FReadOnly = c.readOnly;
        main.ExecuteLink(QStringLiteral("LDOK"), c.params);
        // An empty list means that no box was shown at all, which separates the quiet refusals
        // from a document that is not found.
        EXPECT_EQ(
            (*boxes)->texts(), c.message ? QStringList { QString::fromUtf8(c.message) } : QStringList());
        EXPECT_EQ(openedHeads, c.opened);
    }
    EXPECT_TRUE(main.DocRouter().FindDocWindow(2, 503, false));
    // Both commands for number 3 share one window, and the refused ones left none behind.
    EXPECT_EQ(main.MdiArea->subWindowList().size(), 1);

    // A link nobody handles is shown as it came.
    (*boxes)->clearShown();
    // Command and parameters are joined again by a question mark, so the box shows the link's own
    // text.
    main.ExecuteLink(QStringLiteral("TUNDMATU"), { QStringLiteral("A=1") });
    EXPECT_EQ((*boxes)->texts(), QStringList { QStringLiteral("TS: Message: TUNDMATU?A=1\n") });
}

} // namespace
