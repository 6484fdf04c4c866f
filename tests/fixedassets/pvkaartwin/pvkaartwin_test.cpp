// The asset windows offscreen on a real company database: the asset list's
// filters and their memory, the finder's asset search, and the card's
// component pages and act buttons.

#include "common/finders/otsija.h"
#include "common/shell/owncontrols.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/finder/otsijapv.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "fixedassets/pvkaartwin/pvkaart.h"
#include "fixedassets/pvkaartwin/pvkaartwin.h"
#include "fixedassets/pvkaartwin/pvlist.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/pvsuite.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace pvkaartwintest
{
namespace
{

// Company PVK: one group of machines by a straight line; its assets are
// made by the tests' first acquisitions, two of them written off on the
// 29th and the 30th of September 2025, the day the tests take for today.
class PvKaartWin : public pvtest::PvSuite<PvKaartWin>
{
public:
    // The group row names both account 1210 and principle LIN, so the rows for those two are
    // listed before it. The last figure of each TEH_LIIK row, 1 or 3, is the same number that
    // soeta and mahaKanna give as AktiLiik when they use PVSOET and PVMAHA.
    static void makeCompanies()
    {
        const QStringList seed = {
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1210', 'Masinad', 0)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES ('PVSOET', "
            "'Soetus', 1)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES ('PVMAHA', 'Maha', "
            "3)",
            "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM) VALUES ('LIN', 'Lineaarne', "
            "'SOETUSMAKSUMUS*AMORDI_MAAR/100*PAEVI_ARVUTUSES/PAEVI_AASTAS')",
            "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, PV_AKTIVAKONTO, AP_KOOD)"
            " VALUES ('MASIN', 'Masinad', '1210', 'LIN')",
        };
        addCompany({ .code = QStringLiteral("PVK"), .file = QStringLiteral("pvk.fdb"), .seed = seed });
    }

protected:
    // Brings up what the asset windows reach outside themselves: the global data module pointer,
    // the finder, the chooser and the act services. The base class must have opened first, since
    // dm and pv are used straight after it.
    void opened() override
    {
        PvSuite::opened();
        dmTolvarMainData = dm.get();
        otsija = std::make_unique<TdmOtsijaPV>(*dm);
        pv->SetMooduliAlgus(QDate(2025, 1, 1));
        pvkaartwin::InstallPohiVaraChooser();
        // A fixed day keeps the results the same whenever the tests run. It falls on the second
        // write-off date and one day after the first, which is the border the "only active" filter
        // is tried on.
        pv->Today = [] { return QDate(2025, 9, 30); };
        pvkaartwin::TTeenused services;
        // No act window opens in these tests. Both services only note the call, so a test can
        // compare the act and kind a card asked for.
        services.AvaAkt = [this](int headId, int kind, int) { actsOpened << qMakePair(headId, kind); };
        services.UusAkt
            = [this](int kind, TdmPohiVaraKaart *card) { started << qMakePair(kind, card ? card->PvID : 0); };
        pvkaartwin::Paigalda(services);
        // The assets are made only into an empty table. A database that already holds them is left
        // alone, because a second set would double every name the tests expect.
        if (value(QStringLiteral("SELECT COUNT(*) FROM POHIVARA")).toInt() == 0) makeAssets();
    }
    // Undoes opened() in an order that matters: the services hold lambdas that captured this
    // fixture, and the finder was built on *dm, so both go before the base class closes the
    // company.
    void closing() override
    {
        pvkaartwin::Paigalda({});
        finders::ClearChoosers();
        otsija.reset();
        dmTolvarMainData = nullptr;
        PvSuite::closing();
    }

    // Makes one asset by saving an acquisition act of kind 1 dated 1 March 2025, with a row for
    // each component name and cost. The asset's id is read from the head only after Save. Inside
    // this method the parameter hides the suite's rows() query helper.
    int soeta(const QString &nimi, std::initializer_list<std::pair<const char *, double>> rows)
    {
        TdmPvAkt akt(*dm, *pv, otsija.get());
        akt.AktiLiik = 1;
        akt.Open(true);
        akt.New();
        db::DataSet &h = akt.quPvAktiHead;
        h.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(QDate(2025, 3, 1));
        h.FieldByName(QStringLiteral("PV_NIMI"))->setText(nimi);
        h.FieldByName(QStringLiteral("PV_GR_KOOD"))->setAsString(QStringLiteral("MASIN"));
        h.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(QStringLiteral("PVSOET"));
        for (const auto &[name, cost] : rows) {
            akt.quPvAktiRead.Append();
            akt.quPvAktiRead.FieldByName(QStringLiteral("PVK_NIMI"))->setText(QString::fromUtf8(name));
            akt.quPvAktiRead.FieldByName(QStringLiteral("SOETUSMAKSUMUS"))->setAsFloat(cost);
            // A name beginning with V marks a component as fully depreciated. "Vana kraana" at
            // 3000 gets AMORT 3000 and a residual of 0, while "Kopp" at 2000 gets AMORT 0 and a
            // residual of 2000.
            const double amort = name[0] == 'V' ? cost : 0;
            akt.quPvAktiRead.FieldByName(QStringLiteral("AMORT"))->setAsFloat(amort);
            akt.quPvAktiRead.FieldByName(QStringLiteral("JAAKVAARTUS"))->setAsFloat(cost - amort);
            akt.quPvAktiRead.Post();
        }
        // A failed save prints the texts of the boxes shown, which tell why it was refused. It has
        // to be an EXPECT, as googletest's ASSERT macros cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(akt.Save()) << (*boxes)->texts().join('|').toStdString();
        return akt.quPvAktiHead.FieldByName(QStringLiteral("PV_ID"))->AsInteger();
    }
    // Writes a whole asset off on the given day by an act of kind 3. The component ids are read
    // from the database, so the asset must have been saved before.
    void mahaKanna(int pvId, const QDate &day)
    {
        TdmPvAkt akt(*dm, *pv, otsija.get());
        akt.AktiLiik = 3;
        akt.Open(true);
        akt.New();
        db::DataSet &h = akt.quPvAktiHead;
        h.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(day);
        h.FieldByName(QStringLiteral("PV_ID"))->setAsInteger(pvId);
        h.FieldByName(QStringLiteral("PV_ARVELE_MAHA"))->setAsInteger(1);
        h.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(QStringLiteral("PVMAHA"));
        for (const QVariantList &k :
            rows(QStringLiteral("SELECT PV_KOMP_ID FROM POHIVARA_KOMPONENT WHERE PV_ID = %1").arg(pvId))) {
            akt.quPvAktiRead.Append();
            akt.quPvAktiRead.FieldByName(QStringLiteral("PV_KOMP_ID"))->setAsInteger(k[0].toInt());
            akt.quPvAktiRead.Post();
        }
        EXPECT_TRUE(akt.Save()) << (*boxes)->texts().join('|').toStdString();
    }
    // "Vana" components came fully depreciated.
    void makeAssets()
    {
        // The order of these calls is part of the test data. The filter test asks for the id range
        // from "O'Brieni kraana" to "Maha eile" and expects just those two, so nothing may be made
        // between them. The expected lists also follow this order, not the alphabet.
        soeta(QStringLiteral("Kaevur"), { { "Kere", 10000 }, { "Kopp", 2000 } });
        soeta(QStringLiteral("O'Brieni kraana"), { { "Vana kraana", 3000 } });
        mahaKanna(soeta(QStringLiteral("Maha eile"), { { "Eilne", 500 } }), QDate(2025, 9, 29));
        mahaKanna(soeta(QStringLiteral("Maha täna"), { { "Tänane", 500 } }), QDate(2025, 9, 30));
        soeta(QStringLiteral("Üksik"), { { "Esimene", 100 } });
    }
    // Doubles an apostrophe for the SQL literal: O'Brieni kraana is looked up as 'O''Brieni
    // kraana'. Without that the statement would end in the middle of the name.
    int idOf(const QString &name)
    {
        return value(QStringLiteral("SELECT PV_ID FROM POHIVARA WHERE PV_NIMI = '%1'")
                         .arg(QString(name).replace(QLatin1Char('\''), QStringLiteral("''"))))
            .toInt();
    }
    // Walks the dataset from its first row and leaves the cursor past the last one, so a caller
    // that needs a current row must move it again. A closed dataset gives an empty list, the same
    // as an open one without rows.
    static QStringList names(db::DataSet &ds)
    {
        QStringList out;
        if (!ds.Active()) return out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(QStringLiteral("PV_NIMI"))->AsString();
        return out;
    }

    std::unique_ptr<TdmOtsijaPV> otsija;
    // Acts started: the kind and the id of the card's asset, or 0 when no card was handed over.
    QList<QPair<int, int>> started;
    QList<QPair<int, int>> actsOpened; // acts opened: head id and kind
};

TEST_F(PvKaartWin, TheListFiltersByEveryConditionAndShowsItsLastFilterWhenOpenedAgain)
{
    const QString kaevur = QStringLiteral("Kaevur"), kraana = QStringLiteral("O'Brieni kraana"),
                  eile = QStringLiteral("Maha eile"), tana = QStringLiteral("Maha täna"),
                  yksik = QStringLiteral("Üksik");
    // With residuals of 12000, 0, 0, 0 and 100 in the order the assets were made, "0" picks the
    // middle three and ">5000" only Kaevur. The id stays empty in all these cases; the block after
    // the loop tries it.
    const struct {
        const char *id, *name, *residual;
        bool active;
        QStringList shown;
    } cases[] = {
        // Written off today is still active; yesterday is not.
        { "", "", "", true, { kaevur, kraana, tana, yksik } },
        { "", "", "", false, { kaevur, kraana, eile, tana, yksik } },
        { "", "O'Brien", "", true, { kraana } },
        { "", "KAEV", "", true, { kaevur } },
        // Fully depreciated and written off: nothing left.
        { "", "", "0", false, { kraana, eile, tana } },
        { "", "", ">5000", true, { kaevur } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.residual);
        // A new window starts from the last filter, not from an empty one, so each case sets every
        // control. One left out would carry over from the case before.
        TfmPohiVaradList list;
        list.edID->setText(QLatin1String(c.id));
        list.edNimi->setText(QString::fromUtf8(c.name));
        list.edJAAKVAARTUS_K->setText(QLatin1String(c.residual));
        list.cbAinultKehtivad->setChecked(c.active);
        // ApplyFilter may return false and the case still goes on, provided the query is open; the
        // names compared next decide.
        ASSERT_TRUE(list.ApplyFilter() || pv->quOtsiPohiVara.Active());
        EXPECT_EQ(names(pv->quOtsiPohiVara), c.shown);
    }
    {
        TfmPohiVaradList list;
        list.edID->setText(QStringLiteral("%1..%2").arg(idOf(kraana)).arg(idOf(eile)));
        list.edNimi->clear();
        list.edJAAKVAARTUS_K->clear();
        list.cbAinultKehtivad->setChecked(false);
        list.ApplyFilter();
        EXPECT_EQ(names(pv->quOtsiPohiVara), (QStringList { kraana, eile }));
    }
    // The one after it reads the filter back.
    TfmPohiVaradList again;
    // ApplyFilter is not called on this window, and the one that set the range is already
    // destroyed. The text and the cleared box therefore come from a memory that outlives the
    // window.
    EXPECT_EQ(again.edID->text(), QStringLiteral("%1..%2").arg(idOf(kraana)).arg(idOf(eile)));
    EXPECT_FALSE(again.cbAinultKehtivad->isChecked());
    EXPECT_EQ(names(pv->quOtsiPohiVara), (QStringList { kraana, eile }));
}

TEST_F(PvKaartWin, TheSearchFindsAnAssetTheActiveBoxHidesByItsIdAndANameWithAnApostrophe)
{
    // The id of an asset written off yesterday: found once the box is cleared.
    finders::TChooserCall call;
    // The whole id is typed as text. Under the active box alone this asset would be left out,
    // because it was written off one day before the fixed today.
    call.text = QString::number(idOf(QStringLiteral("Maha eile")));
    bool boxCleared = false;
    (*boxes)->answerModal([&](QDialog &d) {
        // The cast is to a reference, so a dialog of another class throws instead of being
        // answered by mistake.
        auto &search = dynamic_cast<TfmOtsiPohiVaraMod &>(d);
        EXPECT_EQ(search.windowTitle(), QStringLiteral("Põhivara otsing"));
        // The box is read before OK, while the dialog is still open. The flag starts as false, so
        // the check after the call also fails if no dialog came up at all.
        boxCleared = !search.cbAinultKehtivad->isChecked();
        search.btOk->click();
    });
    // Kind 67 is the one the finder gives for PV_ID. The handler had to be queued first, since
    // RunChooser does not return until the modal dialog is closed. It returns the id as text and
    // puts the asset's name into the call.
    EXPECT_EQ(finders::RunChooser(67, call), call.text);
    EXPECT_TRUE(boxCleared);
    EXPECT_EQ(call.name, QStringLiteral("Maha eile"));

    // A name goes to the name filter; an apostrophe in it is only a letter.
    call = {};
    call.text = QStringLiteral("o'brien");
    QStringList found;
    (*boxes)->answerModal([&](QDialog &d) {
        auto &search = dynamic_cast<TfmOtsiPohiVaraMod &>(d);
        found = names(*search.GetDataSet());
        EXPECT_EQ(search.edNimi->text(), call.text);
        // "Puhasta" empties the texts and leaves the box as it is.
        search.cbAinultKehtivad->setChecked(false);
        // The box was cleared just before, so that a button which reset it to checked would be
        // noticed.
        search.btPuhasta->click();
        EXPECT_TRUE(search.edNimi->text().isEmpty());
        EXPECT_FALSE(search.cbAinultKehtivad->isChecked());
        search.reject();
    });
    // A dialog closed by reject gives an empty key, even though the search had found a row.
    EXPECT_TRUE(finders::RunChooser(67, call).isEmpty());
    EXPECT_EQ(found, QStringList { QStringLiteral("O'Brieni kraana") });

    // A code that is no whole number finds no asset.
    TfmOtsiPohiVaraMod search(nullptr, &pv->trPohiVarad, false, 1);
    // Put into a condition as it stands, this text would be true for each asset and fill the list.
    // An empty list shows that it was not taken so.
    search.edKood->setText(QStringLiteral("1 or 1=1"));
    search.btOtsi->click();
    EXPECT_TRUE(names(*search.GetDataSet()).isEmpty());
}

// On the screen of a small laptop every search control has its own place:
// the box stands beside the texts, not over "Kood:".
TEST_F(PvKaartWin, TheSearchControlsDoNotOverlapOnASmallScreen)
{
    TfmOtsiPohiVaraMod search(nullptr, &pv->trPohiVarad, false, 1);
    // The layout gives the controls their final places only when the window is shown and the
    // events are handled; measured earlier, the rectangles would mean nothing.
    search.show();
    QCoreApplication::processEvents();
    const QList<QWidget *> controls { search.lbKood, search.edKood, search.lbNimi, search.edNimi,
        search.cbAinultKehtivad };
    // Positions are mapped to the window because a widget's own geometry is relative to its
    // parent, and the controls need not share one.
    const auto place = [&search](QWidget *w) { return QRect(w->mapTo(&search, QPoint(0, 0)), w->size()); };
    for (QWidget *w : controls) {
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_TRUE(search.rect().contains(place(w))) << w->objectName().toStdString();
        for (QWidget *other : controls)
            if (other != w) {
                EXPECT_FALSE(place(w).intersects(place(other)))
                    << w->objectName().toStdString() << " " << other->objectName().toStdString();
            }
    }
    // The frame's size is measured, not just the client area, as the title bar and borders take up
    // screen too.
    EXPECT_LE(search.frameGeometry().width(), 1366);
    EXPECT_LE(search.frameGeometry().height(), 768);
}

TEST_F(PvKaartWin, TheCardShowsTheComponentListOnlyForManyAndStartsActsOnlyWhenSaved)
{
    // Kaevur was made with two components and O'Brieni kraana with one, which is what decides
    // whether the list page and the totals panel appear.
    const struct {
        const char *asset;
        bool listShown;
        const char *page;
    } cases[] = {
        { "Kaevur", true, "Komponendid" },
        { "O'Brieni kraana", false, "Komponendi andmed" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asset);
        const int pvId = idOf(QString::fromUtf8(c.asset));
        TfmPohiVaraKaart card(nullptr, false, pvId);
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Põhivara kaart - ") + QString::fromUtf8(c.asset));
        EXPECT_EQ(
            card.pgPohiVaraKomp->isTabVisible(card.pgPohiVaraKomp->indexOf(card.tsKomponendid)), c.listShown);
        EXPECT_EQ(
            card.pgPohiVaraKomp->tabText(card.pgPohiVaraKomp->currentIndex()), QString::fromUtf8(c.page));
        // This test never calls show() on the card, so isVisible() would not do. isVisibleTo()
        // asks whether the panel would be seen if the card were.
        EXPECT_EQ(card.panKokku->isVisibleTo(&card), c.listShown);

        // The list is shared by the turns of the loop; without clearing it, the second asset would
        // be compared together with the first one's start.
        started.clear();
        card.btYmberhindlus->click();
        EXPECT_EQ(started, (QList<QPair<int, int>> { { 2, pvId } }));
        // While the card is being changed no act starts from it.
        card.btMuuda->click();
        EXPECT_FALSE(card.btArveltMaha->isEnabled());
        // Called directly, past the disabled button, so the method itself must refuse while the
        // card is being edited. The count stays at the one act started before.
        card.KoostaAkt(3);
        EXPECT_EQ(started.size(), 1);
        card.btCancel->click();
        EXPECT_TRUE(card.btArveltMaha->isEnabled());
    }
    // A second component, added by an acquisition while the card is open,
    // brings the list and makes it the page shown.
    {
        const int pvId = idOf(QStringLiteral("Üksik"));
        TfmPohiVaraKaart card(nullptr, false, pvId);
        // The block needs an asset that still has a single component, as the act below gives it a
        // second one in the database.
        ASSERT_FALSE(card.pgPohiVaraKomp->isTabVisible(card.pgPohiVaraKomp->indexOf(card.tsKomponendid)));
        TdmPvAkt akt(*dm, *pv, otsija.get());
        akt.AktiLiik = 1;
        akt.Open(true);
        akt.New();
        akt.quPvAktiHead.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(QDate(2025, 5, 1));
        // The head names an existing asset by its id, where soeta gives a new name and group. That
        // makes the row a further component of Üksik and not a new asset.
        akt.quPvAktiHead.FieldByName(QStringLiteral("PV_ID"))->setAsInteger(pvId);
        akt.quPvAktiHead.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(QStringLiteral("PVSOET"));
        akt.quPvAktiRead.Append();
        akt.quPvAktiRead.FieldByName(QStringLiteral("PVK_NIMI"))->setText(QStringLiteral("Teine"));
        akt.quPvAktiRead.FieldByName(QStringLiteral("SOETUSMAKSUMUS"))->setAsFloat(50);
        akt.quPvAktiRead.Post();
        ASSERT_TRUE(akt.Save()) << (*boxes)->texts().join('|').toStdString();
        card.ReloadAfterAct(akt.AktiID, 1);
        EXPECT_TRUE(card.pgPohiVaraKomp->isTabVisible(card.pgPohiVaraKomp->indexOf(card.tsKomponendid)));
        EXPECT_EQ(card.pgPohiVaraKomp->currentWidget(), card.tsKomponendid);
        // 100 from the first component and 50 from the new one make 150. Spaces are removed and
        // three characters compared, so the decimals and their separator play no part.
        EXPECT_EQ(
            card.Edits.value(QStringLiteral("SOETUSMAKSUMUS_K"))->text().remove(QLatin1Char(' ')).left(3),
            QStringLiteral("150"));
    }

    // The history leaves depreciation out and opens on its page.
    TfmPohiVaraKaart card(nullptr, false, idOf(QStringLiteral("Maha täna")));
    // The history is not read when the card opens; choosing its page opens the dataset.
    EXPECT_FALSE(card.Card()->quPvAjalugu.Active());
    card.pgPvKomplekt->setCurrentWidget(card.tsAjalugu);
    ASSERT_TRUE(card.Card()->quPvAjalugu.Active());
    QStringList kinds;
    db::DataSet &history = card.Card()->quPvAjalugu;
    for (history.First(); !history.Eof(); history.Next())
        kinds << history.FieldByName(QStringLiteral("PV_AKTI_LIIK"))->AsString();
    // The asset was acquired and then written off, so kind 1 comes before kind 3 and the last row
    // is the write-off.
    EXPECT_EQ(kinds, (QStringList { QStringLiteral("1"), QStringLiteral("3") }));

    // F3 opens the act of the row; held with Ctrl or Shift it does nothing.
    history.Last();
    // Reading the kinds left the cursor past the end, hence the move to the last row. Its head id
    // belongs to the write-off act expected below.
    const int head = history.FieldByName(QStringLiteral("PV_AKT_HEAD_ID"))->AsInteger();
    const auto f3 = [&](Qt::KeyboardModifiers held) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F3, held);
        QCoreApplication::sendEvent(card.DBGrid1, &key);
    };
    // The held keys go first, while the list is still empty; after a plain F3 an act opened by
    // mistake would be harder to tell apart.
    f3(Qt::ControlModifier);
    f3(Qt::ShiftModifier);
    EXPECT_TRUE(actsOpened.isEmpty());
    f3(Qt::NoModifier);
    EXPECT_EQ(actsOpened, (QList<QPair<int, int>> { { head, 3 } }));
}

} // namespace
} // namespace pvkaartwintest
