// A new stock count on a real company database: the dialog's checks in
// their order, the article selection the list shows under each condition
// and filter, the unconfirmed documents that refuse the act, and the act
// handed on with the dialog's conditions only.

#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/datasetfun.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/stockcount/invaktopen.h"
#include "warehouse/stockcount/uusinventuur.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace uusinventuurtest
{
namespace
{

// Warehouse 1 "Keskladu" counts. Stocked articles: A1 (group 1, main
// supplier 501, no class of its own), A2 (group 2, class 8, no supplier),
// A3 (inactive, group 1, main supplier 501), A4 (group 1, bought from 502
// but not as its main supplier); S1 is a service. A1 and A3 moved in
// warehouse 1 in January on confirmed rows, A4 only in warehouse 2. Class 7
// is the default of stocked articles, 9 of the others.
class NewStockCount : public companytest::MasterDataSuite<NewStockCount>
{
public:
    // The document lines decide the "moved" conditions. SIHT_LADU is the warehouse goods go to and
    // LAHTE_LADU the one they leave: A1 came into warehouse 1 and A3 went out of it, so either
    // direction counts as a move.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("UINV"),
            .file = QStringLiteral("uusinv.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, AADR) VALUES (1, 'Keskladu', 'Tee 1')",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Väike ladu')",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD) VALUES (501, 'Puit AS', 1)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD) VALUES (502, 'Naelad OÜ', 1)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, ART_G_ID, LADUSTATUD, ON_AKTIIVNE) "
                "VALUES ('A1', 'Laud', 'tk', 1, 1, 1)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, ART_G_ID, LADUSTATUD, ON_AKTIIVNE, "
                "ART_KONT_KLASS_ID) VALUES ('A2', 'Lauakruvi', 'pk', 2, 1, 1, 8)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, ART_G_ID, LADUSTATUD, ON_AKTIIVNE) "
                "VALUES ('A3', 'Vana laud', 'tk', 1, 1, 0)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, ART_G_ID, LADUSTATUD, ON_AKTIIVNE) "
                "VALUES ('A4', 'Nael', 'kg', 1, 1, 1)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, ART_G_ID, LADUSTATUD, ON_AKTIIVNE) "
                "VALUES ('S1', 'Paigaldus', 'h', 1, 0, 1)",
                "INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA) VALUES (1, 'A1', "
                "501, 1)",
                "INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA) VALUES (2, 'A3', "
                "501, 1)",
                "INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA) VALUES (3, 'A4', "
                "502, 0)",
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, VERSIOON, STATE, DOK_KUUP) VALUES (1, 1, 0, "
                "'2026-01-05')",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, DOK_KUUP, SIHT_LADU, KOGUS, "
                "STATE, MUUDAB_LADU) VALUES (1, 1, 'A1', '2026-01-05', 1, 10, 0, 1)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, DOK_KUUP, LAHTE_LADU, KOGUS, "
                "STATE, MUUDAB_LADU) VALUES (2, 1, 'A3', '2026-01-05', 1, 1, 0, 1)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, DOK_KUUP, SIHT_LADU, KOGUS, "
                "STATE, MUUDAB_LADU) VALUES (3, 1, 'A4', '2026-01-05', 2, 5, 0, 1)",
                // Moved only after the count date.
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, DOK_KUUP, SIHT_LADU, KOGUS, "
                "STATE, MUUDAB_LADU) VALUES (4, 1, 'A2', '2026-03-01', 1, 5, 0, 1)",
            } });
        // The article classes are in the common database and not in the company's own. Rows
        // already there are deleted first, so that 7 and 9 are the only defaults the dialog can
        // find.
        commonSql(QStringLiteral("DELETE FROM ART_KONT_KLASSID"));
        // Each text holds the id, the name, the default flag for stocked articles and the default
        // flag for the others.
        for (const char *row : { "7, 'Kaubad', 1, 0", "8, 'Tööriistad', 0, 0", "9, 'Teenused', 0, 1" })
            commonSql(QStringLiteral("INSERT INTO ART_KONT_KLASSID (ART_KONT_KLASS_ID, ART_KONT_KLASS_NIMI, "
                                     "VAIKIMISI_LADUSTATUD, VAIKIMISI_MITTELADUST) VALUES (%1)")
                          .arg(QString::fromUtf8(row)));
    }

protected:
    // The date format is fixed because the tests compare dates as text, such as 31.01.2026.
    void SetUp() override
    {
        rtl::formatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        rtl::formatSettings().DateSeparator = QLatin1Char('.');
        MasterDataSuite::SetUp();
        // Stands in for the act window: it records who asked and with what, and returns the answer
        // the test has chosen. It holds a pointer to the fixture, so it must be taken out again in
        // TearDown.
        SetNewInvAktOpener([this](QDialog *dialog, const TInvNewCountParams &params) {
            openedFrom = dialog;
            handedOn = params;
            return openerAnswer;
        });
    }

    // Both the opener and the choosers are global and hold references into the finished test, such
    // as its list of asked texts. Left in place, they would point to dead objects in the next
    // test.
    void TearDown() override
    {
        SetNewInvAktOpener({});
        MasterDataSuite::TearDown();
        finders::ClearChoosers();
    }
    // The finder is built on dm and md, so the base class has to open them first.
    void opened() override
    {
        MasterDataSuite::opened();
        finder = std::make_unique<TdmOtsijaLadu>(*dm, *md);
    }
    // The reverse order of opened(): the finder refers to dm and md and must go before the base
    // class closes them.
    void closing() override
    {
        finder.reset();
        MasterDataSuite::closing();
    }

    // A dialog filled with warehouse 1, the count date 31.01.2026 and a name.
    std::unique_ptr<TfmUusInventuur> dialog(int condition = 0)
    {
        // The date is typed without a leading zero and the name with blanks round it, so that each
        // test built on this dialog also passes through the rewriting in CheckParams.
        auto d = std::make_unique<TfmUusInventuur>();
        d->dblcOmaLadu->setKeyText(QStringLiteral("1"));
        d->edKuupaev->setText(QStringLiteral("31.1.2026"));
        d->edNimi->setText(QStringLiteral("  Jaanuar  "));
        // The id of the button is the number of the condition, and it comes back as
        // Params.condition.
        d->ArtikliteYldtingimus->button(condition)->setChecked(true);
        return d;
    }

    // Call CheckParams first, since the list takes its conditions from the dialog's stored
    // parameters. The caller owns the list, and the dialog has to outlive it.
    std::unique_ptr<TfmArtInvValik> list(TfmUusInventuur &d)
    {
        return std::unique_ptr<TfmArtInvValik>(
            TfmListBaas::NewList<TfmArtInvValik>(nullptr, &d, &dm->trBaasAndmed));
    }

    // The article codes the list shows, in order.
    static QStringList codes(TfmArtInvValik &l)
    {
        QStringList out;
        db::DataSet *ds = l.GetDataSet();
        // A list without an open dataset gives an empty result instead of failing.
        if (!ds || !ds->Active()) return out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed();
        return out;
    }

    // Answers message boxes and modal windows from a script and keeps what was shown, so no test
    // waits for a user.
    ui::ScriptedScope boxes;
    rtl::FormatSettingsGuard formats;
    std::unique_ptr<TdmOtsijaLadu> finder;
    QDialog *openedFrom = nullptr;
    // Empty until the opener is called, which lets a test tell "not asked" from "asked with blank
    // parameters".
    std::optional<TInvNewCountParams> handedOn;
    // False plays an act window that could not make the act.
    bool openerAnswer = true;
};

TEST_F(NewStockCount, TheChecksStopAtTheFirstFaultInTheirOrder)
{
    struct Case {
        const char *name;
        bool warehouse;
        const char *date;
        const char *countName;
        const char *groups, *articles, *suppliers, *classes;
        const char *message; // the start of the message
    };
    // The first case has several faults at once: the date and the name are blank too, but the
    // warehouse is checked first and nothing after it is reported. The other cases have one fault
    // each. Month 13 is refused although the text has the shape of a date, and "1;kaks" fails on
    // its second part.
    const Case cases[] = {
        { "no warehouse stops before the date", false, "", "", "", "", "", "", "Ladu määramata !" },
        { "blank date", true, "   ", "x", "", "", "", "", "Kuupäev määramata !" },
        { "no date", true, "31.13.2026", "x", "", "", "", "", "'31.13.2026' ei ole sobiv kuupäev !" },
        { "blank name", true, "31.1.2026", "  ", "", "", "", "", "Inventuuri nimi määramata !" },
        { "groups", true, "31.1.2026", "x", "1;kaks", "", "", "",
            "'1;kaks' ei ole sobiv artikligrupi tingimus !\n" },
        { "suppliers", true, "31.1.2026", "x", "", "", "Puit", "",
            "'Puit' ei ole sobiv hankija tingimus !\n" },
        { "classes", true, "31.1.2026", "x", "", "", "", "7..x",
            "'7..x' ei ole sobiv artikliklassi tingimus !\n" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so no field or stored parameter carries over from the one
        // before.
        TfmUusInventuur d;
        if (c.warehouse) d.dblcOmaLadu->setKeyText(QStringLiteral("1"));
        d.edKuupaev->setText(QString::fromUtf8(c.date));
        d.edNimi->setText(QString::fromUtf8(c.countName));
        d.edArtGrupid->setText(QString::fromUtf8(c.groups));
        d.edArtiklid->setText(QString::fromUtf8(c.articles));
        d.edHankijad->setText(QString::fromUtf8(c.suppliers));
        d.edKlassid->setText(QString::fromUtf8(c.classes));
        // Clears the boxes of the previous case, so that the count of one below belongs to this
        // case alone.
        boxes->clearShown();
        EXPECT_FALSE(d.CheckParams());
        // Stops the test here if no box was shown, since the next line reads the first one.
        ASSERT_EQ(boxes->messages().size(), 1u);
        const QString text = boxes->messages()[0].text;
        // Just the start is compared, because the filter messages go on with words that come from
        // the translator.
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.message))) << text.toStdString();
        // A translator's refusal brings its own words after the line break.
        if (text.endsWith(QLatin1Char('\n'))) ADD_FAILURE() << "no translator text";
        // Nothing typed is lost.
        EXPECT_EQ(d.edNimi->text(), QString::fromUtf8(c.countName));
        EXPECT_EQ(d.edArtGrupid->text(), QString::fromUtf8(c.groups));
    }
}

TEST_F(NewStockCount, PassedChecksStoreTheParametersAndRewriteTheDate)
{
    auto d = dialog(3);
    // Blanks at the ends are dropped from a filter, but a blank inside a code stays, as in "A
    // 1..A9" below.
    d->edArtGrupid->setText(QStringLiteral(" 1;2 "));
    d->edArtiklid->setText(QStringLiteral("A 1..A9"));
    ASSERT_TRUE(d->CheckParams());
    EXPECT_TRUE(boxes->messages().empty());
    // The typed 31.1.2026 is written back into the field in the full format.
    EXPECT_EQ(d->edKuupaev->text(), QStringLiteral("31.01.2026"));
    const TInvNewCountParams &p = d->Params;
    EXPECT_EQ(p.date, QDate(2026, 1, 31));
    EXPECT_EQ(p.warehouseId, 1);
    // The text joins the name and the address of the warehouse as the seed gives them.
    EXPECT_EQ(p.warehouseText, QStringLiteral("Keskladu - Tee 1"));
    EXPECT_EQ(p.name, QStringLiteral("Jaanuar"));
    EXPECT_EQ(p.groupFilter, QStringLiteral("1;2"));
    EXPECT_EQ(p.articleFilter, QStringLiteral("A 1..A9"));
    EXPECT_EQ(p.condition, 3);
    EXPECT_EQ(p.conditionText, QStringLiteral("kõik laos liikunud artiklid"));
    // Both defaults come from the flags in the class table: 7 has the flag for stocked articles, 9
    // the one for the others.
    EXPECT_EQ(p.defaultClassStocked, 7);
    EXPECT_EQ(p.defaultClassNotStocked, 9);
}

TEST_F(NewStockCount, TheListShowsWhatTheConditionsAndFiltersChoose)
{
    struct Case {
        const char *name;
        int condition;
        const char *groups, *suppliers, *classes;
        QStringList expected;
    };
    // The service S1 is in no case, since it is not stocked. A2 is missing from the moved ones
    // because its move is dated 1 March, after the count date, and A4 because it moved in
    // warehouse 2. A3 is inactive but still counts as moved. Class 7 finds A1, A3 and A4, which
    // have no class and take the default. In the last case the active condition leaves A1, A2 and
    // A4, group 1 drops A2, supplier 501 drops A4, and class 7 keeps A1.
    const Case cases[] = {
        { "every stocked article", 0, "", "", "", { "A1", "A2", "A3", "A4" } },
        { "active", 1, "", "", "", { "A1", "A2", "A4" } },
        { "active, moved: the same as active here", 4, "", "", "", { "A1", "A2", "A4" } },
        { "moved in the warehouse by the count date", 3, "", "", "", { "A1", "A3" } },
        { "non-zero stock: chosen as moved", 2, "", "", "", { "A1", "A3" } },
        { "groups", 0, "2", "", "", { "A2" } },
        { "main supplier only", 0, "", "501", "", { "A1", "A3" } },
        { "not the main supplier", 0, "", "502", "", {} },
        { "default class for articles without one", 0, "", "", "7", { "A1", "A3", "A4" } },
        { "own class", 0, "", "", "8", { "A2" } },
        { "filters together", 1, "1", "501", "7", { "A1" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto d = dialog(c.condition);
        d->edArtGrupid->setText(QString::fromUtf8(c.groups));
        d->edHankijad->setText(QString::fromUtf8(c.suppliers));
        d->edKlassid->setText(QString::fromUtf8(c.classes));
        ASSERT_TRUE(d->CheckParams());
        auto l = list(*d);
        EXPECT_EQ(codes(*l), c.expected);
        // The supplier join only comes with a supplier filter.
        const QString sql = dynamic_cast<db::Query *>(l->GetDataSet())->sqlText();
        // Compares two truths, so it fails both when the join is missing and when it is there
        // without need.
        EXPECT_EQ(sql.contains(QStringLiteral("ART_HANKIJAD")), *c.suppliers != '\0') << sql.toStdString();
    }
    // Looked at once after the loop: no case may have raised a box on its way.
    EXPECT_TRUE(boxes->messages().empty()) << boxes->texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(NewStockCount, TheListHeadAndColumnsShowTheChoice)
{
    auto d = dialog(1);
    d->edArtGrupid->setText(QStringLiteral("1"));
    d->edKlassid->setText(QStringLiteral("7"));
    ASSERT_TRUE(d->CheckParams());
    auto l = list(*d);
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Artiklite valik inventuuriks"));
    EXPECT_EQ(l->lblLadu->text(), QStringLiteral("Keskladu - Tee 1"));
    EXPECT_EQ(l->lblArvKuup->text(), QStringLiteral("31.01.2026"));
    EXPECT_EQ(l->lblInvNimi->text(), QStringLiteral("Jaanuar"));
    // The line is put together from the filled filters in the order of the dialog, with the text
    // of the condition last; empty filters leave no trace.
    EXPECT_EQ(l->lblAlgtingimused->text(),
        QStringLiteral("Art.grupp='1' & Artikliklass='7' & 'ainult aktiivsed artiklid'"));
    EXPECT_EQ(l->btOk->text(), QStringLiteral("Tee inventuuriakt"));
    // The buttons for adding, deleting and changing must be both disabled and hidden. isHidden is
    // asked because the window is not shown here, and isVisible would then be false for any
    // button.
    for (QPushButton *b : { l->btLias, l->btKustuta, l->btMuuda })
        EXPECT_FALSE(b->isEnabled() || !b->isHidden()) << b->objectName().toStdString();

    QStringList titles;
    QTableView *grid = l->DBGrid1;
    // Goes through the columns as they stand on the screen: logicalIndex turns the visual place
    // into the model's column, and hidden columns are skipped. A changed column order therefore
    // fails the test as well.
    for (int visual = 0; visual < l->DBGrid1Model->columnCount(); ++visual) {
        const int column = grid->horizontalHeader()->logicalIndex(visual);
        if (!grid->isColumnHidden(column))
            titles << l->DBGrid1Model->headerData(column, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titles, (QStringList { "ArtKood", "ArtikliNimi", "Aktiivne", "JoonKood" }));
    db::DataSet &ds = *l->GetDataSet();
    ASSERT_TRUE(ds.Locate(QStringLiteral("ART_ID"), QStringLiteral("A1")));
    // The stored flag is 1; the grid shows it as a word.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ON_AKTIIVNE"))->Text(true), QStringLiteral("Jah"));
}

TEST_F(NewStockCount, UnconfirmedDocumentsThatTouchTheCountAreCounted)
{
    struct Case {
        const char *name;
        const char *row; // LAHTE_LADU, SIHT_LADU, KOGUS, MUUDAB_LADU, DOK_KUUP, ART_ID
        int headState;
        int expected;
    };
    // Each case changes one thing against the first. The count date itself still belongs to the
    // count, and a line with no warehouse, whether null or 0, counts for each warehouse. S1 is not
    // counted because the selection takes stocked articles.
    const Case cases[] = {
        { "into the warehouse", "NULL, 1, 2, 1, '2026-01-10', 'A1'", 5, 1 },
        { "out of the warehouse on the count date", "1, NULL, 2, 1, '2026-01-31', 'A2'", 5, 1 },
        { "no warehouse at all counts everywhere", "NULL, NULL, 2, 1, '2026-01-10', 'A1'", 5, 1 },
        { "zero warehouses too", "0, 0, 2, 1, '2026-01-10', 'A1'", 5, 1 },
        { "another warehouse", "2, NULL, 2, 1, '2026-01-10', 'A1'", 5, 0 },
        { "quantity 0", "NULL, 1, 0, 1, '2026-01-10', 'A1'", 5, 0 },
        { "confirmed", "NULL, 1, 2, 1, '2026-01-10', 'A1'", 0, 0 },
        { "after the count date", "NULL, 1, 2, 1, '2026-02-01', 'A1'", 5, 0 },
        { "moves no stock", "NULL, 1, 2, 0, '2026-01-10', 'A1'", 5, 0 },
        { "an article the count does not take", "NULL, 1, 2, 1, '2026-01-10', 'S1'", 5, 0 },
    };
    auto d = dialog();
    ASSERT_TRUE(d->CheckParams());
    auto l = list(*d);
    // The seeded document has STATE 0, so the count starts from zero and each case below stands on
    // its own.
    EXPECT_EQ(l->CountUnconfirmedDocuments(), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The state under test is given to the head: 5 in the waiting cases, 0 in the confirmed
        // one.
        pendingSql(QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, VERSIOON, STATE, DOK_KUUP) "
                                  "VALUES (100, 1, %1, '2026-01-10')")
                       .arg(c.headState));
        // Two lines with the same content under one head, so a count of lines would give 2 where 1
        // is expected.
        for (int row : { 100, 101 })
            pendingSql(QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, LAHTE_LADU, "
                                      "SIHT_LADU, KOGUS, MUUDAB_LADU, DOK_KUUP, ART_ID, STATE) "
                                      "VALUES (%1, 100, %2, 0)")
                           .arg(row)
                           .arg(QLatin1String(c.row)));
        // Two rows of one document count as one document.
        EXPECT_EQ(l->CountUnconfirmedDocuments(), c.expected);
        // Lines go before their head, and the ids 100 and 101 are free again for the next case.
        pendingSql(QStringLiteral("DELETE FROM L_DOK_READ WHERE L_DOK_HEAD_ID = 100"));
        pendingSql(QStringLiteral("DELETE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = 100"));
    }
}

TEST_F(NewStockCount, AWaitingDocumentRefusesTheActWhateverTheListShows)
{
    // No filter and condition 0, so the act would take all four stocked articles, A2 among them.
    auto d = dialog();
    ASSERT_TRUE(d->CheckParams());
    auto l = list(*d);
    // Dated before the count date and going into warehouse 1, so it bears on the count.
    pendingSql(QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, VERSIOON, STATE, DOK_KUUP) VALUES "
                              "(110, 1, 5, '2026-01-20')"));
    pendingSql(
        QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, SIHT_LADU, KOGUS, DOK_KUUP, "
                       "ART_ID) VALUES (110, 110, 1, 3, '2026-01-20', 'A2')"));
    // The list's own fields hide A2; the act would still take it.
    l->edArtKood->setText(QStringLiteral("A1;A3"));
    // Matches "Laud" and "Vana laud" whatever the case of the letters. With the codes above, A2 is
    // now out of the list.
    l->edArtNimi->setText(QStringLiteral("LAUD"));
    l->RunQuery(true);
    EXPECT_EQ(codes(*l), (QStringList { "A1", "A3" }));
    // The check behind this button uses the dialog's selection and not the rows on the screen, so
    // the hidden A2 still stops the act.
    l->btOk->click();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages()[0].title, QStringLiteral("Artiklite valik inventuuriks"));
    EXPECT_EQ(boxes->messages()[0].text,
        QStringLiteral("Osad inventuuri mõjutavad laodokumendid on kinnitamata (kokku 1 dokumenti)!\n\n"
                       "Need dokumendid tuleb enne inventuuri tegemist kas kinnitada või tühistada"));
    // The refusal comes before the opener is called, so the act window never hears of this
    // attempt.
    EXPECT_FALSE(handedOn.has_value());
    EXPECT_EQ(l->result(), 0) << "the list stays open";
    EXPECT_FALSE(d->ActMade);

    // Once it is confirmed, the act is made with the dialog's conditions.
    pendingSql(QStringLiteral("UPDATE L_DOK_READ SET STATE = 0 WHERE L_DOK_HEAD_ID = 110"));
    // The statement above sets STATE on the line to 0, and that is enough for the same list to
    // pass on the second press; it need not be opened again.
    l->btOk->click();
    ASSERT_TRUE(handedOn.has_value());
    // The act window gets the dialog as its origin, not the list.
    EXPECT_EQ(openedFrom, d.get());
    // The "A1;A3" typed in the list is a search on the screen and must not narrow the act.
    EXPECT_EQ(handedOn->articleFilter, QString());
    EXPECT_EQ(handedOn->name, QStringLiteral("Jaanuar"));
    EXPECT_EQ(l->result(), int(ui::mrOk));
    // The dialog's own button was not pressed here, so it is the list that sets this flag on the
    // dialog it was made from.
    EXPECT_TRUE(d->ActMade);
    // The list's search commits its transaction: the document goes for good.
    pendingSql(QStringLiteral("DELETE FROM L_DOK_READ WHERE L_DOK_HEAD_ID = 110"));
    pendingSql(QStringLiteral("DELETE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = 110"));
    // Without the commit the two deletes could be rolled back, and the waiting document would
    // return to refuse acts in other tests.
    dm->trBaasAndmed.CommitRetaining();
}

TEST_F(NewStockCount, ShowingTheChoiceLeadsToTheActOrBackToTheDialog)
{
    // The act window could not make the act: the list stays, then is closed.
    auto d = dialog(4);
    openerAnswer = false;
    // The script runs while the list is shown as a modal window, that is, inside the click further
    // down, so it has to be set before that click.
    boxes->answerModal([&](QDialog &shown) {
        // Gives null if some other window was shown; the check then leaves the script before the
        // pointer is used.
        auto *l = qobject_cast<TfmArtInvValik *>(&shown);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(codes(*l), (QStringList { "A1", "A2", "A4" }));
        l->btOk->click();
        EXPECT_EQ(l->result(), 0);
        // The failed act keeps the list open, so the script has to close it, or the click on the
        // dialog's button would not return.
        l->btCancel->click();
    });
    d->btNaitaArtikliValik->click();
    // The opener was asked even though it answered false; the two flags below show that asking
    // alone does not end the dialog.
    EXPECT_TRUE(handedOn.has_value());
    EXPECT_EQ(handedOn->condition, 4);
    EXPECT_FALSE(d->ActMade);
    EXPECT_EQ(d->result(), 0) << "the dialog stays";

    // The act is made: both modal windows end.
    handedOn.reset();
    openerAnswer = true;
    // A single press is enough now: the list closes with mrOk, and the dialog takes over that
    // result and closes too.
    boxes->answerModal([](QDialog &shown) { qobject_cast<TfmArtInvValik *>(&shown)->btOk->click(); });
    d->btNaitaArtikliValik->click();
    ASSERT_TRUE(handedOn.has_value());
    EXPECT_EQ(handedOn->date, QDate(2026, 1, 31));
    EXPECT_EQ(handedOn->warehouseId, 1);
    EXPECT_TRUE(d->ActMade);
    EXPECT_EQ(d->result(), int(ui::mrOk));
    EXPECT_TRUE(boxes->problems().isEmpty()) << boxes->problems().join(QLatin1Char('\n')).toStdString();
}

TEST_F(NewStockCount, TheFinderButtonsPutTheChosenKeysIntoTheirFilters)
{
    QStringList asked;
    // The article list takes several rows at once.
    finders::InstallChooser(9, [&](finders::TChooserCall &call) {
        asked << QStringLiteral("9:") + call.text;
        // The selection is there only when the caller takes several rows, so the pointer is
        // checked. Each entry is a key, an equals sign and the unit; the part before the sign goes
        // into the filter.
        if (call.selection) *call.selection << QStringLiteral("A1=tk") << QStringLiteral("A2=pk");
        // The returned key is also in the selection, yet it appears once in the field.
        return QStringLiteral("A1");
    });
    finders::InstallChooser(96, [&](finders::TChooserCall &call) {
        asked << QStringLiteral("96:") + call.text;
        return QStringLiteral("8");
    });
    TfmUusInventuur d;
    d.edArtiklid->setText(QStringLiteral("A"));
    // The selected text does two things: it is passed to the finder as the search text, and the
    // chosen keys replace it.
    d.edArtiklid->selectAll();
    d.edArtiklid->ClickButton();
    EXPECT_EQ(d.edArtiklid->text(), QStringLiteral("A1;A2"));
    // Nothing selected: the key joins what is there.
    d.edKlassid->setText(QStringLiteral("7"));
    // With the cursor after the 7 and no selection, the new key is added behind a semicolon, and
    // the finder gets an empty search text, as the list of asked texts shows.
    d.edKlassid->setCursorPosition(1);
    d.edKlassid->ClickButton();
    EXPECT_EQ(d.edKlassid->text(), QStringLiteral("7;8"));
    EXPECT_EQ(asked, (QStringList { "9:A", "96:" }));
    EXPECT_TRUE(boxes->messages().empty()) << boxes->texts().join(QLatin1Char('\n')).toStdString();
}

// The second argument is the dialog the list reads its conditions from. Without it the constructor
// throws at once and names what it needs, so no list can exist without parameters.
TEST_F(NewStockCount, TheListNeedsItsDialog)
{
    try {
        TfmArtInvValik l(nullptr, nullptr, &dm->trBaasAndmed);
        ADD_FAILURE() << "made without a dialog";
    } catch (const std::exception &e) {
        // The whole text is compared, so a change of wording in the constructor has to be made
        // here as well.
        EXPECT_STREQ(e.what(), "TfmArtInvValik: param TfmUusInventuur* fmNewSource required");
    }
}

} // namespace
} // namespace uusinventuurtest
