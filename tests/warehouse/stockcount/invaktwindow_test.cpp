// The window of a stock-count act on a real company database, offscreen:
// the head and its conditions, the row filter from the filter boxes, adding,
// removing and restoring articles with the batch dialog, cancelling the act,
// the controls by the act's state, a new act made from the new-count
// parameters, and the first-stage window's documents.

#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/stockcount/invaktdialogs.h"
#include "warehouse/stockcount/invaktwindow.h"
#include "warehouse/stockcount/invleht.h"
#include "warehouse/stockcount/invnewcount.h"

#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>

namespace invaktwintest
{
namespace
{

// Warehouse 1. Articles: A1, A2 stocked; B1 stocked with mandatory batches;
// N1 not stocked. Act 10 (first stage, open): A1 counted one over, A2
// counted right, B1 not counted, R1 removed. Act 11 carries every filter,
// act 12 is confirmed with both documents, act 13 cancelled, act 14 open
// for cancelling.
class InvAktWindow : public companytest::MasterDataSuite<InvAktWindow>
{
public:
    // Acts 10 to 13 are only read, or get attempts that must leave no trace. The tests that change
    // an act work on act 14 or insert one of their own with an id from 20 up, so act 10 still has
    // its four rows whichever tests ran before.
    static void makeCompanies()
    {
        // The seed order matters: the check on INV_READ must stand before a test tries to add E1.
        // The sequences restart at 100 last, so ids drawn from them stay clear of the acts and
        // rows seeded here by hand.
        addCompany({ .code = QStringLiteral("INVW"),
            .file = QStringLiteral("invaktwin.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('A1', 'Õun', 'kg')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('A2', 'Pirn', 'kg')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, PARTII_KOHUSTUSLIK) VALUES ('B1', 'Piim', 'l', 1)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('R1', 'Rosin', 'kg')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('N1', 'Teenus', 'h', 0)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('E1', 'Keelatud', 'kg')",
                // A row the database refuses to take.
                "ALTER TABLE INV_READ ADD CONSTRAINT CHK_INVW_E1 CHECK (ART_ID <> 'E1')",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP, "
                "ARTIKKEL_COND, PVAL_KOOD) VALUES (10, '2026-01-31', 1, 'Jaanuar', 0, 1, 0, 'EUR')",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, ARVUTATUD_SOETUS, "
                "LOET_KOGUS) "
                "VALUES (10, 10, 'A1', 5, 10, 6)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, ARVUTATUD_SOETUS, "
                "LOET_KOGUS) "
                "VALUES (11, 10, 'A2', 2, 4, 2)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, SN_NUM) "
                "VALUES (12, 10, 'B1', 3, 'P1')",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, DELETED) "
                "VALUES (13, 10, 'R1', 1, CURRENT_TIMESTAMP)",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP, "
                "ART_GR_FILT, ARTIKKEL_FILT, HANKIJA_FILT, ART_KONT_KLASS_FILT, ARTIKKEL_COND) "
                "VALUES (11, '2026-02-28', 1, 'Filtriga', 0, 1, '1,2', 'A*', '77', '3', 2)",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP, "
                "PUUDU_L_DOK_ID, YLE_L_DOK_ID) VALUES (12, '2025-12-31', 1, 'Kinnitatud', 1, 1, 501, 502)",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP) "
                "VALUES (13, '2025-11-30', 1, 'Tühistatud', 2, 1)",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP) "
                "VALUES (14, '2026-03-31', 1, 'Tühistamiseks', 0, 1)",
                // The shortage document of act 12 stands, its surplus document
                // was deleted.
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE) "
                "VALUES (501, 7, 'LADU', 1, 0)",
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE) "
                "VALUES (502, 8, 'LADU', 1, 2)",
                "ALTER SEQUENCE GEN_INV_PAIS_ID RESTART WITH 100",
                "ALTER SEQUENCE GEN_INV_READ_ID RESTART WITH 100",
            } });
    }

protected:
    // The expected texts hold dates such as 31.01.2026 and the batch test types 01.03.2026, so the
    // format is fixed rather than left to the machine's locale. It is set before the base SetUp so
    // that whatever runs in there already sees it.
    void SetUp() override
    {
        rtl::formatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        rtl::formatSettings().DateSeparator = QLatin1Char('.');
        MasterDataSuite::SetUp();
    }
    // The finder is built from *dm and *md, so the base has to open first. closing goes the
    // opposite way and drops the finder before the base closes.
    void opened() override
    {
        MasterDataSuite::opened();
        finder = std::make_unique<TdmOtsijaLadu>(*dm, *md);
    }
    void closing() override
    {
        finder.reset();
        MasterDataSuite::closing();
    }

    // Opens an existing act: no new-count dialog, no parameters, the flag false and the act's id.
    // ANewActIsMadeFromTheNewCountParameters calls the same constructor with the parameters, true
    // and 0 instead. The hooks capture the fixture, so a window must not outlive its test.
    std::unique_ptr<TfmInvAktMDIEsimene> window(int actId)
    {
        auto w = std::make_unique<TfmInvAktMDIEsimene>(nullptr, nullptr, nullptr, false, actId);
        // The unique_ptr owns the window. With delete-on-close left on, closing it would free it
        // once and the pointer would free it again.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Stands in for the article picker. It reads chosenCode at the time of the call, so a test
        // may call choose() after the window is built, and change the choice between clicks. An
        // empty code counts as nothing chosen and returns false.
        w->ChooseArticle = [this](QString &code, QString &name) {
            code = chosenCode;
            name = chosenName;
            return !code.isEmpty();
        };
        // Records the head ids in the order the window asks for them, so a test can check the
        // sequence as well as the set.
        w->OpenStockDocument = [this](int headId) { openedDocuments << headId; };
        return w;
    }

    // The article codes of the loaded rows, removed ones marked "-".
    static QStringList rowsOf(TfmInvAktMDI &w)
    {
        // Walks the window's own dataset, so the cursor is left past the last row. A test that
        // depends on the current row must position it again afterwards, or not call this in
        // between. A dataset that is not open gives an empty list.
        QStringList found;
        db::DataSet &rows = w.InvAktData->quInvRead;
        if (!rows.Active()) return found;
        for (rows.First(); !rows.Eof(); rows.Next())
            found << (rows.FieldByName(QStringLiteral("DELETED"))->IsNull() ? QString() : QStringLiteral("-"))
                    + rows.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed();
        return found;
    }

    // The titles of the grid's shown columns, in their order on the screen.
    static QStringList shownTitles(TfmInvAktMDI &w)
    {
        // The user can reorder columns, so the loop runs over visual positions and maps each to
        // its logical column. Hidden columns still have a visual position and are skipped by the
        // isColumnHidden test.
        QStringList titles;
        QHeaderView *header = w.ReadDBGrid->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!w.ReadDBGrid->isColumnHidden(logical))
                titles << w.ReadModel->headerData(logical, Qt::Horizontal).toString();
        }
        return titles;
    }

    // The names go through UTF-8 because some are not plain ASCII, such as 'Õun'.
    void choose(const char *code, const char *name)
    {
        chosenCode = QString::fromUtf8(code);
        chosenName = QString::fromUtf8(name);
    }

    // Serves for a single integer column too, as where the cancelling test reads KINNITATUD of one
    // act.
    int count(const QString &sql) const { return value(sql).toInt(); }

    // Keys into an edit, as the keyboard sends them.
    static void typeInto(QLineEdit &edit, const char *text)
    {
        // Sends one key press per character, with the text in the event and no key code. Unlike
        // setText, this passes through the edit's own key handling, so what it does on typing
        // takes part in the test. sendEvent delivers at once and needs no focus.
        for (const QChar c : QString::fromUtf8(text)) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&edit, &key);
        }
    }

    // An open first-stage act like act 10 for a test that changes it: rows
    // id*10+1 (A1), +2 (A2), +3 (B1) and +4 (R1, removed).
    static void seedAct(int id)
    {
        // The single arg(id) fills both places of %1, the key and the name: id 26 becomes 'Akt
        // 26'. The head is inserted before its rows.
        companySql(
            QStringLiteral("INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, "
                           "KINNITATUD, INV_TYYP, ARTIKKEL_COND) VALUES (%1, '2026-01-31', 1, 'Akt %1', "
                           "0, 1, 0)")
                .arg(id));
        // The counted and removed values are pieces of SQL and go in without quotes, so that NULL
        // and CURRENT_TIMESTAMP keep their meaning; only the article code is quoted in the
        // statement.
        const struct {
            int row;
            const char *article, *counted, *removed;
        } rows[] = { { 1, "A1", "6", "NULL" }, { 2, "A2", "2", "NULL" }, { 3, "B1", "NULL", "NULL" },
            { 4, "R1", "NULL", "CURRENT_TIMESTAMP" } };
        // The computed quantity is 2 in each row, so A1 with 6 counted is 4 over, A2 agrees and B1
        // is open. ARVUTATUD_SOETUS and SN_NUM stay null, unlike in act 10; the failing
        // confirmation relies on the missing price. Act 20 gets the rows 201 to 204, and the tests
        // name rows by such ids.
        for (const auto &r : rows)
            companySql(
                QStringLiteral("INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, "
                               "LOET_KOGUS, DELETED) VALUES (%1, %2, '%3', 2, %4, %5)")
                    .arg(id * 10 + r.row)
                    .arg(id)
                    .arg(QLatin1String(r.article), QLatin1String(r.counted), QLatin1String(r.removed)));
    }

    // Answers to message boxes and dialogs are queued here before the click that raises them,
    // because the click returns only when they have been dealt with. The boxes shown are kept for
    // checking afterwards.
    ui::ScriptedScope boxes;
    std::unique_ptr<TdmOtsijaLadu> finder;
    QString chosenCode, chosenName;
    // Filled by the OpenStockDocument hook in window().
    QList<int> openedDocuments;
};

// Only reads. Act 10 has just the article condition, so its line holds a single part; act 11 shows
// how several parts are joined.
TEST_F(InvAktWindow, OpensAnActWithItsHeadColumnsAndConditions)
{
    auto w = window(10);
    EXPECT_EQ(w->GetInvPaisId(), 10);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inventuuri lugemisakt - Jaanuar - 31.01.2026"));
    EXPECT_EQ(w->lblLadu->text(), QStringLiteral("Keskladu"));
    EXPECT_EQ(w->lblInvNimi->text(), QStringLiteral("Jaanuar"));
    EXPECT_EQ(w->lblValuuta->text(), QStringLiteral("EUR"));
    EXPECT_EQ(w->lblArtikliTingim->text(), QString::fromUtf8("Artiklid='kõik'"));
    // A removed row stays in the list and is only marked, so R1 is expected here with its "-".
    EXPECT_EQ(rowsOf(*w), (QStringList { "A1", "A2", "B1", "-R1" }));
    // The comparison covers names, order and hidden columns together: a column that is moved,
    // shown or hidden by default changes this list.
    EXPECT_EQ(shownTitles(*w),
        QString::fromUtf8("!,ArtKood,ArtikliNimi,Ühik,Partii/seeria,Kõlblikusaeg,PartiiLisainfo,PartiiEAN,"
                          "ÜhikuHind,Arvut.kogus,Loet.kogus,Koguste vahe,KäsitsiLisatud,Lisaja,Kustutatud,"
                          "Kustutaja")
            .split(QLatin1Char(',')));
    // The counted quantity takes input; what the view computes does not.
    EXPECT_TRUE(w->ColumnEditable(QStringLiteral("LOET_KOGUS")));
    EXPECT_FALSE(w->ColumnEditable(QStringLiteral("VAHE")));
    EXPECT_FALSE(w->ColumnEditable(QStringLiteral("ART_ID")));

    // The parts come in a fixed order, joined by " & ", and a filter that is not set leaves no
    // part. ARTIKKEL_COND 2 reads 'laojäägiga', where 0 in act 10 reads 'kõik'.
    auto filtered = window(11);
    EXPECT_EQ(filtered->lblArtikliTingim->text(),
        QString::fromUtf8("Art.grupp='1,2' & Artikkel='A*' & Hankija='77' & Artikliklass='3' & "
                          "Artiklid='laojäägiga'"));
}

// The name is changed in the database behind the window's back, so the new one can only come from
// rereading the head. The row filter must survive that: of the four rows only A1, 6 counted
// against 2, has a wrong quantity.
TEST_F(InvAktWindow, RefreshingRereadsTheHeadAndKeepsTheFilter)
{
    seedAct(26);
    auto w = window(26);
    w->cbKogusVale->setChecked(true);
    w->btOtsi->click();
    companySql(QStringLiteral("UPDATE INV_PAIS SET INV_NIMI = 'Ümber nimetatud' WHERE INV_PAIS_ID = 26"));
    w->Refresh();
    EXPECT_EQ(w->lblInvNimi->text(), QString::fromUtf8("Ümber nimetatud"));
    EXPECT_TRUE(w->windowTitle().contains(QString::fromUtf8("Ümber nimetatud")));
    EXPECT_EQ(rowsOf(*w), (QStringList { "A1" }));
}

// One window goes through all steps, so each step starts from the filter the last one left.
TEST_F(InvAktWindow, TheFilterBoxesNarrowTheRows)
{
    auto w = window(10);
    w->cbKogusVale->setChecked(true);
    w->btOtsi->click();
    // In act 10 A1 is counted 6 against 5 and A2 2 against 2. B1 has no count at all, which is a
    // missing quantity and not a wrong one.
    EXPECT_EQ(rowsOf(*w), (QStringList { "A1" }));
    EXPECT_EQ(w->InvAktData->FilterDescription, QStringLiteral("kogus vale"));

    // Enter in the name edit searches as the button does.
    w->cbKogusVale->setChecked(false);
    // The article is named 'Pirn', so this also shows that the search ignores case.
    w->edArtNimi->setText(QStringLiteral("pirn"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w->edArtNimi, &enter);
    EXPECT_EQ(rowsOf(*w), (QStringList { "A2" }));
    // With Shift held it is no search.
    w->edArtNimi->clear();
    // The edit is empty by now, so a search would bring back all four rows. A2 alone shows that
    // none took place.
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    QCoreApplication::sendEvent(w->edArtNimi, &shifted);
    EXPECT_EQ(rowsOf(*w), (QStringList { "A2" }));

    // The data module's filter shows in the controls.
    TInvRowFilter choices;
    choices.quantityMissing = true;
    // SetFilter both fills the controls and loads the rows, with no click on the search button. It
    // replaces the name search still in force, otherwise 'pirn' would leave nothing of B1 and R1.
    w->SetFilter(choices);
    EXPECT_TRUE(w->cbKogusPuudub->isChecked());
    EXPECT_TRUE(w->edArtNimi->text().isEmpty());
    // A removed row is not exempt from the filter: R1 has no count either and is listed.
    EXPECT_EQ(rowsOf(*w), (QStringList { "B1", "-R1" }));
}

// None of these cases may ask a question or write a row. N1 exists but has LADUSTATUD 0, XX is no
// article at all, and both get the same message with the code. A1 is refused by name; it has no
// mandatory batches, so no further batch is offered as it is for B1.
TEST_F(InvAktWindow, AddingAnArticleRefusesWhatCannotBeCountedOrIsThere)
{
    struct Case {
        const char *code, *name;
        const char *message;
    } cases[] = {
        { "N1", "Teenus", "Artikkel 'N1' ei ole ladustatav, ei saa inventuurile lisada !" },
        { "XX", "Puudub", "Artikkel 'XX' ei ole ladustatav, ei saa inventuurile lisada !" },
        { "A1", "Õun", "Artikkel 'Õun' on juba olemas!" },
    };
    auto w = window(10);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // The boxes shown add up over the loop, so they are cleared for the count of one to hold
        // in each case.
        boxes->clearShown();
        choose(c.code, c.name);
        w->btLisaArtikkel->click();
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_EQ(boxes->last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(rowsOf(*w), (QStringList { "A1", "A2", "B1", "-R1" }));
    }
    // Asks the table as well, since the list above only shows what the window has loaded. The four
    // include the removed R1.
    EXPECT_EQ(count(QStringLiteral("select count(*) from INV_READ where INV_PAIS_ID = 10")), 4);
}

// The article is inserted here and not in the common seed, as no other test needs it. An ordinary
// new article goes in without a question.
TEST_F(InvAktWindow, AddingANewArticleMakesAManualRow)
{
    companySql(QStringLiteral("INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('A9', 'Kirss', 'kg')"));
    seedAct(25);
    auto w = window(25);
    choose("A9", "Kirss");
    w->btLisaArtikkel->click();
    EXPECT_TRUE(boxes->messages().empty());
    // A9 would sort after A2, but a new row stays at the end of the loaded rows until they are
    // searched again.
    EXPECT_EQ(rowsOf(*w), (QStringList { "A1", "A2", "B1", "-R1", "A9" }));
    EXPECT_EQ(
        count(QStringLiteral(
            "select count(*) from INV_READ where INV_PAIS_ID = 25 and ART_ID = 'A9' and KASITSI_LISATUD "
            "is not null")),
        1);
}

// E1 passes the window's own checks and fails only on the constraint CHK_INVW_E1, when the row is
// written. This is the way to reach the error path after the insert has begun.
TEST_F(InvAktWindow, ARowTheDatabaseRefusesIsCancelledBeforeTheError)
{
    seedAct(24);
    auto w = window(24);
    choose("E1", "Keelatud");
    w->btLisaArtikkel->click();
    ASSERT_EQ(boxes->messages().size(), 1u);
    // Only the title is compared, as the text of the message comes from the failure itself.
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    // A dataset still editing would keep the refused row pending in the window. The cancel must
    // leave neither an open edit, nor a row in the list, nor one in the table.
    EXPECT_FALSE(w->InvAktData->quInvRead.Editing());
    EXPECT_FALSE(rowsOf(*w).contains(QStringLiteral("E1")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from INV_READ where ART_ID = 'E1'")), 0);
}

// Adding an article that is in the act as removed must not make a second row. With No nothing
// changes; with Yes the old row comes back.
TEST_F(InvAktWindow, AddingARemovedArticleAsksToRestoreIt)
{
    seedAct(20);
    auto w = window(20);
    choose("R1", "Rosin");
    boxes->answer(ui::mrNo);
    w->btLisaArtikkel->click();
    EXPECT_EQ(boxes->last().text,
        QString::fromUtf8("Artikkel 'Rosin' on märgitud kustutatuks !\r\nTaastame kehtivuse ?"));
    EXPECT_EQ(boxes->last().title, w->windowTitle());
    EXPECT_EQ(rowsOf(*w), (QStringList { "A1", "A2", "B1", "-R1" }));

    boxes->answer(ui::mrYes);
    w->btLisaArtikkel->click();
    EXPECT_EQ(rowsOf(*w), (QStringList { "A1", "A2", "B1", "R1" }));
    // Row 204 is R1 of act 20 (20 * 10 + 4). That this very id is live again shows the row was
    // reused, and the restored row is marked as added by hand like a new one.
    EXPECT_EQ(count(QStringLiteral("select count(*) from INV_READ where INV_REA_ID = 204 and DELETED is null "
                                   "and KASITSI_LISATUD is not null")),
        1);
}

// The window cannot find the removed row among the loaded ones when the filter hides it, so the
// check and the restoring have to work on the table.
TEST_F(InvAktWindow, ARemovedArticleHiddenByTheFilterIsRestoredInTheTable)
{
    seedAct(21);
    // Row 212 is A2 of act 21. It is removed before the window opens, so the window has never seen
    // it as live.
    companySql(QStringLiteral("UPDATE INV_READ SET DELETED = CURRENT_TIMESTAMP WHERE INV_REA_ID = 212"));
    auto w = window(21);
    w->edArtKood->setText(QStringLiteral("A1"));
    w->btOtsi->click();
    // An assert, because with A2 loaded the test would pass through the other path and prove
    // nothing.
    ASSERT_EQ(rowsOf(*w), (QStringList { "A1" }));
    choose("A2", "Pirn");
    boxes->answer(ui::mrYes);
    w->btLisaArtikkel->click();
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from INV_READ where INV_REA_ID = 212 and DELETED is null")), 1);
    w->edArtKood->clear();
    w->btOtsi->click();
    EXPECT_EQ(rowsOf(*w), (QStringList { "A1", "A2", "B1", "-R1" }));
}

// B1 has mandatory batches, so a second row of the same article is allowed after a question. The
// three clicks take the three ways out: No, Yes with the dialog cancelled, and Yes with the dialog
// filled in.
TEST_F(InvAktWindow, AFurtherBatchIsAddedThroughTheBatchDialog)
{
    seedAct(22);
    auto w = window(22);
    choose("B1", "Piim");
    // No further batch: nothing is added.
    boxes->answer(ui::mrNo);
    w->btLisaArtikkel->click();
    EXPECT_EQ(boxes->last().text,
        QString::fromUtf8("Artikkel 'Piim' on juba olemas!\r\n\r\nKas soovite lisada täiendava partii?"));
    // The dialog cancelled: no row either.
    boxes->answer(ui::mrYes).answerModal(ui::mrCancel);
    // Two answers were queued: one for the question and one for the dialog that follows it. The
    // list checked next covers the refused question as well.
    w->btLisaArtikkel->click();
    EXPECT_EQ(rowsOf(*w), (QStringList { "A1", "A2", "B1", "-R1" }));

    // The script runs inside the click, while the dialog is open, and must end it itself, here
    // with btOk. The cast to a reference throws if another kind of dialog comes up.
    boxes->answer(ui::mrYes).answerModal([](QDialog &d) {
        auto &batch = dynamic_cast<TdlgInvLisaPartii &>(d);
        EXPECT_EQ(batch.edArtKood->text(), QStringLiteral("B1"));
        EXPECT_EQ(batch.windowTitle(), QStringLiteral("Artikli partii lisamine"));
        typeInto(*batch.edSnNum, "P2");
        // Typed in the order of the form: the best-before days count from
        // the production date all the same.
        typeInto(*batch.edKolblikKuni, "+30");
        // 1 March plus 30 days is 31 March, the date looked for in the table below. When "+30" is
        // typed there is no production date yet, so the days cannot be turned into a date at that
        // moment for good.
        typeInto(*batch.edTootmAeg, "01.03.2026");
        batch.btOk->click();
    });
    w->btLisaArtikkel->click();
    // The new row stands last until the next search sorts it in.
    EXPECT_EQ(rowsOf(*w), (QStringList { "A1", "A2", "B1", "-R1", "B1" }));
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from INV_READ where INV_PAIS_ID = 22 and ART_ID = 'B1' and "
                             "SN_NUM = 'P2' and PARTII_TOOTM_AEG = '2026-03-01' and KOLBLIK_KUNI = "
                             "'2026-03-31'")),
        1);
}

// The same button removes and restores, so its caption, its question and its effect must all
// follow the state of the current row. rowsOf is not called here because it would move that row.
TEST_F(InvAktWindow, RemovingAndRestoringARowFollowsTheCaption)
{
    seedAct(23);
    auto w = window(23);
    db::DataSet &rows = w->InvAktData->quInvRead;
    // The user stands on a row in the grid (R1, then A2).
    const auto standOn = [&w](int row) {
        // Setting the grid's current cell moves the dataset too, which the check on ART_ID
        // confirms. Rows count from 0 in the order A1, A2, B1, R1, so 3 is R1 and 1 is A2. The
        // column is taken by its place on the screen.
        w->ReadDBGrid->setCurrentIndex(
            w->ReadModel->index(row, w->ReadDBGrid->horizontalHeader()->logicalIndex(2)));
    };
    standOn(3);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("ART_ID"))->AsString(), QStringLiteral("R1"));
    EXPECT_EQ(w->btKustutaArtikkel->text(), QStringLiteral("Taasta"));
    standOn(1);
    EXPECT_EQ(w->btKustutaArtikkel->text(), QStringLiteral("Eemalda"));

    // This question is answered with OK or Cancel, not Yes or No as when adding.
    boxes->answer(ui::mrCancel);
    w->btKustutaArtikkel->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Eemaldame artikli 'Pirn' ?"));
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("DELETED"))->IsNull());

    boxes->answer(ui::mrOk);
    w->btKustutaArtikkel->click();
    // The caption changes without a new selection: A2 is still the current row and is now a
    // removed one. The next click therefore restores it.
    EXPECT_EQ(w->btKustutaArtikkel->text(), QStringLiteral("Taasta"));
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from INV_READ where INV_REA_ID = 232 and DELETED is not null")),
        1);

    boxes->answer(ui::mrOk);
    w->btKustutaArtikkel->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Lubame artikli 'Pirn' ?"));
    EXPECT_EQ(w->btKustutaArtikkel->text(), QStringLiteral("Eemalda"));
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from INV_READ where INV_REA_ID = 232 and DELETED is null")), 1);
}

// CreateReport first opens the print setup, which is why a modal answer is queued. The conditions
// line joins the act's own condition and the description of the row filter with " & ".
TEST_F(InvAktWindow, TheCountSheetCarriesTheConditionsAndTheFilter)
{
    auto w = window(10);
    w->cbKogusVale->setChecked(true);
    w->btOtsi->click();
    boxes->answerModal(ui::mrOk);
    std::unique_ptr<TfmBaasQReport> report = w->CreateReport();
    // Act 10 has a batch row: the landscape sheet.
    auto *sheet = dynamic_cast<TfmInvLugemisLehtQRepLands *>(report.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->ConditionsText, QString::fromUtf8("Artiklid='kõik' & kogus vale"));

    boxes->answerModal(ui::mrCancel);
    // Cancelling the setup gives no report, so a caller has to test for null.
    EXPECT_EQ(w->CreateReport(), nullptr);
}

// Act 14 is kept for this test because cancelling cannot be undone from here. The state goes from
// 0 to 2, both in the window and in KINNITATUD.
TEST_F(InvAktWindow, CancellingTheActAsksAndLocksTheWindow)
{
    auto w = window(14);
    boxes->answer(ui::mrCancel);
    w->btTyhista->click();
    EXPECT_EQ(boxes->last().text, QString::fromUtf8("Tühistame inventuuriakti ?"));
    // Enter pressed without thought must not cancel an act, so the default button is the harmless
    // one.
    EXPECT_EQ(boxes->last().defaultButton, ui::mbCancel);
    EXPECT_EQ(w->ActState(), 0);

    boxes->answer(ui::mrOk);
    w->btTyhista->click();
    EXPECT_EQ(w->ActState(), 2);
    EXPECT_EQ(count(QStringLiteral("select KINNITATUD from INV_PAIS where INV_PAIS_ID = 14")), 2);
    EXPECT_FALSE(w->btTyhista->isEnabled());
    EXPECT_FALSE(w->btPrint->isEnabled());
    EXPECT_FALSE(w->ColumnEditable(QStringLiteral("LOET_KOGUS")));
}

// The cases cover the three states: act 10 is open (0), act 12 confirmed (1) and act 13 cancelled
// (2). A confirmed act can still be printed but not changed; a cancelled one allows none of these
// actions.
TEST_F(InvAktWindow, TheControlsFollowTheActState)
{
    struct Case {
        int act;
        bool editing, print, confirm, show;
    } cases[] = {
        { 10, true, true, true, false },
        { 12, false, true, false, true },
        { 13, false, false, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.act);
        auto w = window(c.act);
        for (QPushButton *b : { w->btLisaArtikkel, w->btKustutaArtikkel, w->btTyhista })
            EXPECT_EQ(b->isEnabled(), c.editing) << b->objectName().toStdString();
        EXPECT_EQ(w->ColumnEditable(QStringLiteral("LOET_KOGUS")), c.editing);
        EXPECT_EQ(w->btPrint->isEnabled(), c.print);
        EXPECT_EQ(w->btKinnitaTeeLaoDok->isEnabled(), c.confirm);
        // Act 12 has document ids in its head. Being confirmed is not enough: act 30 below is
        // confirmed without documents and its button stays disabled.
        EXPECT_EQ(w->btNaitaLaoDok->isEnabled(), c.show);
    }
}

// A label is made of the document's type code and number, so head 501 with number 7 reads LADU 7.
// Head 502 has STATE 2 and is marked as deleted, yet the button opens it all the same, after the
// shortage document.
TEST_F(InvAktWindow, TheDocumentsAreNamedAndOpenShortageFirst)
{
    auto w = window(12);
    EXPECT_EQ(w->lblPuudujaak->text(), QString::fromUtf8("Puudujäägi dok: LADU 7"));
    EXPECT_EQ(w->lblYlejaak->text(), QString::fromUtf8("Ülejäägi dok: LADU 8 (kustutatud)"));
    w->btNaitaLaoDok->click();
    EXPECT_EQ(openedDocuments, (QList<int> { 501, 502 }));
}

// The one row is counted 4 against 4 and has a price, so confirming asks only its main question
// and there is nothing to book.
TEST_F(InvAktWindow, ConfirmingACountWithoutDifferencesMakesNoDocuments)
{
    companySql(
        QStringLiteral("INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, "
                       "INV_TYYP) VALUES (30, '2026-05-31', 1, 'Klapib', 0, 1)"));
    companySql(QStringLiteral("INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, "
                              "ARVUTATUD_SOETUS, LOET_KOGUS) VALUES (301, 30, 'A1', 4, 8, 4)"));
    auto w = window(30);
    // Cancel must leave the act open, so that the same button works for the second try.
    boxes->answer(ui::mrCancel);
    w->btKinnitaTeeLaoDok->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kinnitame inventuuriakti ja teeme laokanded ?"));
    EXPECT_EQ(w->ActState(), 0);

    boxes->answer(ui::mrOk);
    w->btKinnitaTeeLaoDok->click();
    EXPECT_EQ(w->ActState(), 1);
    EXPECT_EQ(count(QStringLiteral("select KINNITATUD from INV_PAIS where INV_PAIS_ID = 30")), 1);
    EXPECT_FALSE(w->btKinnitaTeeLaoDok->isEnabled());
    EXPECT_FALSE(w->btLisaArtikkel->isEnabled());
    // Without documents there is nothing to show, although the act is now confirmed.
    EXPECT_FALSE(w->btNaitaLaoDok->isEnabled());
    EXPECT_TRUE(openedDocuments.isEmpty());
}

// A1 of act 31 is 4 over, so a surplus has to be booked. B1 has no count and the rows have no
// price, which raises the two further questions.
TEST_F(InvAktWindow, AConfirmationThatFailsIsShownAndLeavesTheActOpen)
{
    // A surplus with no transaction kind to book it.
    seedAct(31);
    auto w = window(31);
    // Confirm, then Yes to the rows not counted and to those without a price.
    boxes->answer(ui::mrOk).answer(ui::mrYes).answer(ui::mrYes);
    w->btKinnitaTeeLaoDok->click();
    // Zero left over means that all three questions were really asked before the failure.
    EXPECT_EQ(boxes->pendingAnswers(), 0u);
    ASSERT_FALSE(boxes->messages().empty());
    EXPECT_EQ(boxes->last().text, QString::fromUtf8("VIGA: Inventuuri ülejäägi tehinguliik määramata"));
    // The state is checked in the window and in the table: neither may keep the confirmed state
    // when the booking fails, and the button stays usable for another try.
    EXPECT_EQ(w->ActState(), 0);
    EXPECT_EQ(count(QStringLiteral("select KINNITATUD from INV_PAIS where INV_PAIS_ID = 31")), 0);
    EXPECT_TRUE(w->btKinnitaTeeLaoDok->isEnabled());
}

// The constructor makes the act, loads its articles and closes the new-count dialog. It is called
// directly, since window() only opens existing acts.
TEST_F(InvAktWindow, ANewActIsMadeFromTheNewCountParameters)
{
    TInvNewCountParams params;
    params.date = QDate(2026, 4, 30);
    params.warehouseId = 1;
    params.warehouseText = QStringLiteral("Keskladu");
    params.name = QStringLiteral("Aprill");
    // Two codes parted by a semicolon select just these two. An article added by another test,
    // such as A9, cannot change the expected rows.
    params.articleFilter = QStringLiteral("A1;A2");
    params.condition = 0;
    QDialog newCount;
    // Shown first, so that the dialog being hidden later is the work of the constructor.
    newCount.show();
    auto w = std::make_unique<TfmInvAktMDIEsimene>(nullptr, &newCount, &params, true, 0);
    const int act = w->GetInvPaisId();
    ASSERT_GT(act, 0);
    EXPECT_FALSE(newCount.isVisible());
    EXPECT_EQ(newCount.result(), QDialog::Accepted);
    EXPECT_EQ(rowsOf(*w), (QStringList { "A1", "A2" }));
    EXPECT_EQ(w->lblArtikliTingim->text(), QString::fromUtf8("Artikkel='A1;A2' & Artiklid='kõik'"));
    // Reads the head back from the table with the number of its rows. The group filter was left
    // empty in the parameters and is expected as null, not as an empty text.
    const QList<QVariantList> head = rows(QStringLiteral(
        "select INV_TYYP, ARV_KUUP, INV_NIMI, ARTIKKEL_FILT, ART_GR_FILT, ARTIKKEL_COND, "
        "(select count(*) from INV_READ R where R.INV_PAIS_ID = P.INV_PAIS_ID) from INV_PAIS P where "
        "INV_PAIS_ID = %1")
                                              .arg(act));
    ASSERT_EQ(head.size(), 1);
    // Acts made in the first-stage window have INV_TYYP 1, as the seeded ones have.
    EXPECT_EQ(head[0][0].toInt(), 1);
    EXPECT_EQ(head[0][1].toDate(), params.date);
    EXPECT_EQ(head[0][2].toString(), QStringLiteral("Aprill"));
    EXPECT_EQ(head[0][3].toString(), QStringLiteral("A1;A2"));
    EXPECT_TRUE(head[0][4].isNull());
    EXPECT_EQ(head[0][5].toInt(), 0);
    EXPECT_EQ(head[0][6].toInt(), 2);
}

// The group filter is a word, where act 11 has numbers as in '1,2'. The constructor throws, and by
// then it must have neither closed the dialog nor left a head behind, so the user can correct the
// entry and try again.
TEST_F(InvAktWindow, ANewActThatCannotBeMadeLeavesNothingAndTheDialogOpen)
{
    TInvNewCountParams params;
    params.date = QDate(2026, 4, 30);
    params.warehouseId = 1;
    params.name = QStringLiteral("Vigane");
    params.groupFilter = QStringLiteral("kaubad");
    QDialog newCount;
    newCount.show();
    EXPECT_ANY_THROW(TfmInvAktMDIEsimene(nullptr, &newCount, &params, true, 0));
    EXPECT_TRUE(newCount.isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from INV_PAIS where INV_NIMI = 'Vigane'")), 0);
}

} // namespace
} // namespace invaktwintest
