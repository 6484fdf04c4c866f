// The stock-count act finder on a small company: what each filter finds
// (the state boxes, an article code with a quote, removed rows), "&Ava" with
// and without a row, the article's open acts behind the warning, the search
// kept between finders only with the preference, and the warning a warehouse
// document's notice shows.

#include "common/dbcore/preferences.h"
#include "common/shell/datasetfun.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/stockcount/invaktfinder.h"
#include "warehouse/stockcount/invaktopen.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace invaktfindertest
{
namespace
{

// Acts by date: 1 open in warehouse 1 holding A'1; 2 confirmed, holding A1;
// 3 cancelled in warehouse 2, its A'1 row removed; 4 open without a state;
// 5 open in warehouse 2 holding A'1; 6 in a state of its own (5).
class InvAktFinder : public companytest::MasterDataSuite<InvAktFinder>
{
public:
    // Six acts, one per month end, give each filter a different answer: state 0, 1, 2, null and 5
    // all occur, and both warehouses hold acts. The ids, dates and names here are what the
    // expected lists in the tests count on, so changing an act means tracing every list again.
    static void makeCompanies()
    {
        // The state goes in as bare SQL text, so "0" becomes a number and "NULL" a real null. The
        // name goes between quotes unescaped, so a seeded name must not hold a quote.
        const auto act
            = [](int id, const char *date, int warehouse, const char *name, const char *state, int type) {
                  return QStringLiteral("INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, "
                                        "KINNITATUD, INV_TYYP) VALUES (%1, '%2', %3, '%4', %5, %6)")
                      .arg(id)
                      .arg(QLatin1String(date))
                      .arg(warehouse)
                      .arg(QString::fromUtf8(name))
                      .arg(QLatin1String(state))
                      .arg(type);
              };
        // Quotes in the article code are doubled for SQL: A'1 is written as 'A''1' and stored as
        // A'1. A removed row stays in the table with a time in DELETED, a live one has null there.
        const auto row = [](int id, int actId, const char *article, bool removed) {
            return QStringLiteral(
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, DELETED) "
                "VALUES (%1, %2, '%3', 1, %4)")
                .arg(id)
                .arg(actId)
                .arg(QString::fromUtf8(article).replace(QLatin1String("'"), QLatin1String("''")))
                .arg(removed ? QLatin1String("CURRENT_TIMESTAMP") : QLatin1String("NULL"));
        };
        // Warehouses, articles and acts are listed before the rows that name them. A'1 and A1
        // differ only by the quote, so a search that dropped the quote would find the wrong
        // article's acts.
        addCompany({ .code = QStringLiteral("INVF"),
            .file = QStringLiteral("invfinder.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Pood')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI) VALUES ('A''1', 'Vint')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI) VALUES ('A1', 'Mutter')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI) VALUES ('B', 'Polt')",
                act(1, "2026-01-31", 1, "Jaanuar", "0", 2),
                act(2, "2026-02-28", 1, "Veebruar", "1", 1),
                act(3, "2026-03-31", 2, "Märts", "2", 2),
                act(4, "2026-04-30", 1, "Aprill", "NULL", 2),
                act(5, "2026-05-31", 2, "Mai", "0", 1),
                act(6, "2026-06-30", 1, "Juuni", "5", 2),
                row(1, 1, "A'1", false),
                row(2, 2, "A1", false),
                row(3, 3, "A'1", true),
                row(4, 4, "B", false),
                row(5, 5, "A'1", false),
                // A sale of warehouse 2 whose rows name their warehouses or not.
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD) VALUES ('MYYK', 'Müük', "
                "'ARVE')",
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
                "STATE, "
                "DOK_KUUP, SIHT_LADU) VALUES (801, 1, 'ARVE', 'MYYK', 1, 5, DATE '2026-05-01', 2)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, LAHTE_LADU, SIHT_LADU) VALUES "
                "(811, 801, 'A''1', 1, 2)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, SIHT_LADU) VALUES (812, 801, "
                "'A1', 1)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID) VALUES (813, 801, 'B')",
            } });
    }

protected:
    // The scripted boxes come up before the base set-up and go down after the base tear-down, so
    // they cover both. The preferences are replaced after the base set-up, with the kept search
    // off.
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(MasterDataSuite::SetUp());
        // The searches of one test are no concern of the next.
        ProgramPreferences() = TPreferences {};
        ProgramPreferences()->SaveStockCountSearch = false;
    }
    void TearDown() override
    {
        ProgramPreferences().reset();
        // The opener outlives a test body, and the one installed below holds a reference to that
        // test's local list, so it must be dropped here.
        SetInvAktOpener({});
        MasterDataSuite::TearDown();
        boxes.reset();
    }

    // A finder with cleared filters. It has no parent, so the returned pointer is its only owner
    // and must let go of it before the fixture's data module goes.
    std::unique_ptr<TfmOtsiInvAktList> finder()
    {
        std::unique_ptr<TfmOtsiInvAktList> list(
            TfmListBaas::NewList<TfmOtsiInvAktList>(nullptr, &md->trOtsiInvAkt, false, 0));
        // Clearing removes whatever the finder filled in when it was made. A test that wants to
        // see a restored search has to call NewList itself.
        list->btPuhastaClick();
        return list;
    }

    // The acts the list shows, in its order.
    static QList<int> shown(TfmOtsiInvAktList &list)
    {
        QList<int> ids;
        db::DataSet *ds = list.GetDataSet();
        // A list whose query is not open counts as empty.
        if (!ds->Active()) return ids;
        // The walk moves the list's own cursor and leaves it at the end. Tests that choose an act
        // therefore call RunQuery directly before the button and read the rows only afterwards.
        for (ds->First(); !ds->Eof(); ds->Next())
            ids << ds->FieldByName(QStringLiteral("INV_PAIS_ID"))->AsInteger();
        return ids;
    }
    static QList<int> found(TfmOtsiInvAktList &list)
    {
        list.RunQuery(true);
        return shown(list);
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
};

TEST_F(InvAktFinder, FiltersFindTheirActs)
{
    struct Case {
        const char *what;
        std::function<void(TfmOtsiInvAktList &)> set;
        QList<int> ids;
    };
    // The three flags are captured by value, because the setter runs long after this call has
    // returned.
    const auto states = [](bool open, bool confirmed, bool cancelled) {
        return [=](TfmOtsiInvAktList &f) {
            f.cbPooleli->setChecked(open);
            f.cbKinnitatud->setChecked(confirmed);
            f.cbTyhistatud->setChecked(cancelled);
        };
    };
    // Traced through the seed: "open" finds 1 and 5 with state 0 and 4 with null, but not 6 with
    // state 5. The code " A'1 " is matched without its outer spaces and finds 1 and 5, while act 3
    // drops out for its removed row. "UAR" matches Jaanuar and Veebruar. The date range includes
    // its last day, as act 5 is dated 31.05.2026.
    const Case cases[] = {
        { "no state box: every state", states(false, false, false), { 1, 2, 3, 4, 5, 6 } },
        { "every state box: states of their own too", states(true, true, true), { 1, 2, 3, 4, 5, 6 } },
        { "open: without a state too", states(true, false, false), { 1, 4, 5 } },
        { "confirmed or cancelled", states(false, true, true), { 2, 3 } },
        { "an article code with a quote, exactly; removed rows do not count",
            [](TfmOtsiInvAktList &f) { f.edArtikkel->setText(QStringLiteral(" A'1 ")); }, { 1, 5 } },
        { "the code without the quote is another article",
            [](TfmOtsiInvAktList &f) { f.edArtikkel->setText(QStringLiteral("A1")); }, { 2 } },
        { "a warehouse", [](TfmOtsiInvAktList &f) { f.cbLadu->setKeyValue(2); }, { 3, 5 } },
        { "a part of the name, any case", [](TfmOtsiInvAktList &f) { f.edInvNimi->setText("UAR"); },
            { 1, 2 } },
        { "a name with a quote finds nothing",
            [](TfmOtsiInvAktList &f) { f.edInvNimi->setText("x' OR 1=1 --"); }, {} },
        { "dates", [](TfmOtsiInvAktList &f) { f.edKuupaev->setText("01.03.2026..31.05.2026"); },
            { 3, 4, 5 } },
    };
    // Each case gets a finder of its own, so one case's filter cannot narrow the next.
    for (const Case &c : cases) {
        auto list = finder();
        c.set(*list);
        EXPECT_EQ(found(*list), c.ids) << c.what;
    }
    auto list = finder();
    // Only the side effect of the search matters here: the query run with no box ticked ticks
    // them.
    found(*list);
    EXPECT_TRUE(
        list->cbPooleli->isChecked() && list->cbKinnitatud->isChecked() && list->cbTyhistatud->isChecked())
        << "no box ticked leaves all three ticked";
    // A date text the translator refuses says so and lists nothing.
    list->edKuupaev->setText(QStringLiteral("homme"));
    EXPECT_ANY_THROW(list->RunQuery(true));
}

TEST_F(InvAktFinder, AvaOpensTheChosenActAndNothingWithoutARow)
{
    QList<std::pair<int, int>> opened;
    SetInvAktOpener([&](int actId, int actType) { opened << std::make_pair(actId, actType); });
    auto list = finder();
    list->edInvNimi->setText(QStringLiteral("ei ole sellist"));
    list->RunQuery(true);
    EXPECT_EQ(list->btOk->text(), QStringLiteral("&Ava"));
    EXPECT_TRUE(list->btLias->isHidden() && list->btKustuta->isHidden() && list->btMuuda->isHidden());
    (*boxes)->answerModal([&](QDialog &) {
        // With no row to choose, the button neither closes the list nor calls the opener, so the
        // script has to reject the dialog itself to end the modal run.
        list->btOkClick();
        EXPECT_TRUE(list->isVisible()) << "an empty list stays open";
        list->reject();
    });
    EXPECT_EQ(ui::execModal(list.get()), ui::mrCancel);
    EXPECT_TRUE(opened.isEmpty());

    list->edInvNimi->setText(QStringLiteral("Mai"));
    list->RunQuery(true);
    (*boxes)->answerModal([&](QDialog &) { list->btOkClick(); });
    // Here nobody but the button closes the list, so mrOk shows that it accepted the dialog.
    EXPECT_EQ(ui::execModal(list.get()), ui::mrOk);
    // The opener gets the id and the type of the act: Mai was seeded as act 5 with type 1.
    EXPECT_EQ(opened, (QList<std::pair<int, int>> { { 5, 1 } }));
    EXPECT_EQ(list->ChosenActName, QStringLiteral("Mai"));
    // Closed, not freed: the rows wait for the next showing.
    EXPECT_EQ(shown(*list), QList<int> { 5 });
}

TEST_F(InvAktFinder, TheWarningsDetailsShowOnlyTheArticlesOpenActsOfTheWarehouse)
{
    // Made with new because a warning deletes itself on close. This one is never closed, so the
    // test deletes it at the end.
    auto *warning = new TfmArtInventuurisTeade(nullptr, QStringLiteral("Vint"), 1, QStringLiteral("A'1"));
    EXPECT_EQ(warning->lbTeade->text(), QStringLiteral("Artikkel A'1: 'Vint' on inventuuris!"));
    EXPECT_TRUE(warning->testAttribute(Qt::WA_DeleteOnClose));
    // Whatever the kept finder showed before.
    TfmOtsiInvAktList *kept = KeptInvAktFinder(warning);
    // These leftovers would hide the expected answer: act 1 is named Jaanuar and dated 31.01.2026,
    // so the name or the date alone would exclude it if the details did not clear them.
    kept->edInvNimi->setText(QStringLiteral("Veebruar"));
    kept->cbKinnitatud->setChecked(true);
    kept->edKuupaev->setText(QStringLiteral("28.02.2026"));
    kept->RunQuery(true);
    ASSERT_EQ(shown(*kept), QList<int> { 2 });

    QList<int> ids;
    (*boxes)->answerModal([&](QDialog &dialog) {
        ids = shown(static_cast<TfmOtsiInvAktList &>(dialog));
        dialog.reject();
    });
    // Acts 1 and 5 are both open and hold A'1, but the warning was made for warehouse 1 and act 5
    // is in warehouse 2, so act 1 alone remains.
    warning->btDetailidClick();
    EXPECT_EQ(ids, QList<int> { 1 });
    EXPECT_EQ(TfmOtsiInvAktList::Instance, kept);
    EXPECT_TRUE(kept->edInvNimi->text().isEmpty());
    EXPECT_FALSE(kept->cbKinnitatud->isChecked());
    // The kept finder goes with the warning it was asked for, and Instance must then be null
    // rather than point at a deleted list. Neither kept nor Instance may be used past this line.
    delete warning;
    EXPECT_EQ(TfmOtsiInvAktList::Instance, nullptr);
}

TEST_F(InvAktFinder, TheSearchIsKeptForTheNextFinderOnlyWithThePreference)
{
    // The pass that keeps comes first, so the second pass starts with "Mai" already saved by the
    // first and must still end with empty filters.
    for (bool keep : { true, false }) {
        SCOPED_TRACE(keep);
        ProgramPreferences() = TPreferences {};
        // Saving is switched on for both passes, since the cleared search can only overwrite an
        // older saved one while the preference is set.
        ProgramPreferences()->SaveStockCountSearch = true;
        {
            auto list = finder();
            list->DoSearch(nullptr); // the defaults saved
        }
        ProgramPreferences() = TPreferences {};
        ProgramPreferences()->SaveStockCountSearch = keep;
        {
            auto list = finder();
            list->edInvNimi->setText(QStringLiteral("Mai"));
            list->cbLadu->setKeyValue(2);
            list->cbPooleli->setChecked(true);
            list->DoSearch(nullptr);
        }
        // Made without finder(), whose clearing would wipe the restored filters and make the
        // keeping pass fail.
        std::unique_ptr<TfmOtsiInvAktList> next(
            TfmListBaas::NewList<TfmOtsiInvAktList>(nullptr, &md->trOtsiInvAkt, false, 0));
        EXPECT_EQ(next->edInvNimi->text(), keep ? QStringLiteral("Mai") : QString());
        EXPECT_EQ(next->cbLadu->KeyText(), keep ? QStringLiteral("2") : QString());
        EXPECT_EQ(next->cbPooleli->isChecked(), keep);
    }
    // Leaves a cleared search saved behind the test in place of "Mai".
    ProgramPreferences() = TPreferences {};
    ProgramPreferences()->SaveStockCountSearch = true;
    finder()->DoSearch(nullptr);
}

TEST_F(InvAktFinder, TheDocumentsNoticeShowsTheWarningWithTheRowsWarehouse)
{
    warehouse::TdmLDokDesktop module(*dm, *md);
    module.quLDokHead.setSQL(QStringLiteral("SELECT * FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = 801"));
    module.quLDokHead.Open();
    // Cut loose from the head, the rows follow their own query with its fixed document id.
    module.quLDokRead.setMaster(nullptr);
    module.quLDokRead.setSQL(
        QStringLiteral("SELECT * FROM L_DOK_READ WHERE L_DOK_HEAD_ID = 801 ORDER BY L_DOK_READ_ID"));
    module.quLDokRead.Open();

    // Nothing shows before the finder installs its warning.
    module.ShowStockCountNotice(QStringLiteral("A'1"), QStringLiteral("Vint"));
    EXPECT_TRUE((*boxes)->shown().empty());

    QList<int> warehouses;
    warehouse::TdmLDokDesktop::SetStockCountNoticeShower(
        [&](const QString &, const QString &, int warehouse) { warehouses << warehouse; });
    // Ordered by id, the records are 811 with source 1 and target 2, 812 with target 1 only, and
    // 813 with neither. They give 1, 1 and, from the head's target, 2.
    for (int row = 0; row < 3; ++row) {
        module.quLDokRead.setRecNo(row);
        module.ShowStockCountNotice(QStringLiteral("A'1"), QStringLiteral("Vint"));
    }
    // The row's source, else its target, else the head's.
    EXPECT_EQ(warehouses, (QList<int> { 1, 1, 2 }));

    // Replaces the recording shower, so the next notice opens the real warning. The cursor still
    // stands on the third row, which is why that warning carries warehouse 2.
    InstallInvAktFinder();
    QString text;
    (*boxes)->answerModal([&](QDialog &dialog) {
        text = static_cast<TfmArtInventuurisTeade &>(dialog).lbTeade->text();
        EXPECT_EQ(static_cast<TfmArtInventuurisTeade &>(dialog).WarehouseId, 2);
        dialog.accept();
    });
    module.ShowStockCountNotice(QStringLiteral("A'1"), QStringLiteral("Vint"));
    // Stops here if no box came up, since last() below needs one.
    ASSERT_FALSE((*boxes)->shown().empty());
    EXPECT_EQ((*boxes)->last().dialogClass, QStringLiteral("TfmArtInventuurisTeade"));
    EXPECT_EQ((*boxes)->last().title, QStringLiteral("Hoiatus"));
    EXPECT_EQ(text, QStringLiteral("Artikkel A'1: 'Vint' on inventuuris!"));
    // The shower is static and outlives the module, and the fixture's tear-down does not reset it.
    warehouse::TdmLDokDesktop::SetStockCountNoticeShower({});
    module.quLDokRead.Close();
    module.quLDokHead.Close();
}

} // namespace
} // namespace invaktfindertest
