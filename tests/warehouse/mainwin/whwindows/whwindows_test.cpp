/*
 * Opens the warehouse program's lists, edit forms and text viewer over a real company and checks
 * what they show, return and store. Modal windows are played by functions handed to `boxes` before
 * the call that opens them, because that call returns once the window is closed. Lists are built
 * through make() and read through column(). The finder's choosers and the register links are
 * shared by the whole process, so the tests that install them also take them out at the end.
 */
#include "common/dbcore/maindata.h"
#include "common/dbcore/periodlocks.h"
#include "common/finders/otsija.h"
#include "common/masterdata/vatrates.h"
#include "common/registers/partneredit.h"
#include "common/registers/partnerlist.h"
#include "common/registers/periodlocks.h"
#include "common/registers/registerlinks.h"
#include "common/registers/subaccounts.h"
#include "common/shell/editforms.h"
#include "common/shell/owncontrols.h"
#include "common/shell/textviewer.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "tests/support/testsupport.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/eelistusedladu.h"
#include "warehouse/mainwin/laduaknad.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Company WW uses the warehouse. Agents are partners of type 2: 901 and
// 904 hold "tamm" in a person's name, 902 only in its own name; 903 is an
// ordinary partner.
class LaduAknad : public companytest::MasterDataSuite<LaduAknad>
{
public:
    static void makeCompanies()
    {
        QStringList seed;
        for (const char *row :
            { "901, 'Agent Üks', 'Mari', 'TAMMIK', 2", "902, 'Tammeoks OÜ', 'Jaan', 'Kask', 2",
                "903, 'Tamm Klient', 'Tamm', 'Tamm', 1", "904, 'Agent Kolm', 'Tammo', 'Lepp', 2" })
            seed << QStringLiteral(
                "INSERT INTO PARTNER (PART_ID, NIMI, JUHT_NIMI, JUHT_PERE, TYYP_KOOD) VALUES (%1)")
                        .arg(QString::fromUtf8(row));
        // FI goes in before DE, so a list that shows DE first must have sorted by country code and
        // not kept the order of insertion.
        seed << QStringLiteral("INSERT INTO KAUGMYYK_KMREG (KAUGMYYK_KMREG_ID, RIIGI_KOOD, KMREGNR) "
                               "VALUES (101, 'FI', 'FI123')")
             << QStringLiteral("INSERT INTO KAUGMYYK_KMREG (KAUGMYYK_KMREG_ID, RIIGI_KOOD, KMREGNR) "
                               "VALUES (102, 'DE', 'DE999')");
        addCompany({ .code = QStringLiteral("WW"),
            .file = QStringLiteral("ww.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, KASUTA_PALK = 1"),
            .seed = seed });
    }

protected:
    // Date texts in these tests, such as 01.07.2021 typed into a form and '31.03.2024' in a
    // message, are written in this format, so it is set before the base class starts.
    void SetUp() override
    {
        rtl::formatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        rtl::formatSettings().DateSeparator = QLatin1Char('.');
        MasterDataSuite::SetUp();
    }

    // NewList returns a bare pointer; the unique_ptr takes it over, so the list is also freed when
    // an ASSERT leaves the test early.
    template <class L, class... Args> std::unique_ptr<L> make(Args &&...args)
    {
        return std::unique_ptr<L>(TfmListBaas::NewList<L>(std::forward<Args>(args)...));
    }
    // Column `field` of every row of the list.
    static QStringList column(TfmListBaas &list, const char *field)
    {
        // A missing or closed dataset gives an empty result, the same as one without rows. Tests
        // that must tell these apart assert Active() first.
        QStringList out;
        db::DataSet *ds = list.GetDataSet();
        if (!ds || !ds->Active()) return out;
        // Fetches the remaining rows first, so that RecordCount() and the loop below cover the
        // whole result and not just the part read so far.
        ds->FetchAll();
        const int index = ds->FieldByName(QLatin1String(field))->Index();
        for (int r = 0; r < ds->RecordCount(); ++r)
            out << ds->textAt(r, index).trimmed();
        return out;
    }

    // Constructed with the fixture, before SetUp, so a window opened during setup already meets
    // the script.
    ui::ScriptedScope boxes;
    // Also constructed before SetUp, and so before the date format is changed there.
    rtl::FormatSettingsGuard formats;
};

TEST_F(LaduAknad, AgentsAreFoundByAPartOfTheFirstNameOrSurnameInAnyCase)
{
    auto list = make<TfmAgendidList>(nullptr, &dm->trBaasAndmed, true, 0);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Agendid"));
    ASSERT_TRUE(list->GetDataSet()->Active());
    // Only agents, by surname.
    EXPECT_EQ(column(*list, "PART_ID"), (QStringList { "902", "904", "901" }));

    // Spaces around the text and its case don't matter, so " MARI " finds Mari. "oks" occurs in
    // 902's own name, Tammeoks, which isn't searched. The text with quotes must be looked for as
    // plain text: taken as part of the SQL, its condition would be true for every row and the list
    // would not be empty.
    const struct {
        const char *text;
        QStringList expected;
    } cases[] = {
        { "tamm", { "904", "901" } }, // surname in capitals, first name; not 902's own name
        { " MARI ", { "901" } },
        { "oks", {} },
        { "x' or '1'='1", {} },
    };
    for (const auto &c : cases) {
        list->edNimi->setText(QString::fromUtf8(c.text));
        list->RunQuery(true);
        EXPECT_EQ(column(*list, "PART_ID"), c.expected) << c.text;
    }

    list->edNimi->setText(QStringLiteral("mari"));
    list->RunQuery(true);
    // "mari" leaves one row, so the stored selection is certain to be 901.
    list->StoreSelection();
    EXPECT_EQ(list->ResultCode, QStringLiteral("901"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Agent Üks"));
    // Only the two names are columns of the grid.
    QStringList titles;
    // The result name above came from NIMI, which is not among these titles: the dataset carries
    // more fields than the grid shows.
    for (int c = 0; c < list->DBGrid1Model->columnCount(); ++c)
        titles << list->DBGrid1Model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList { "Eesnimi", "Perekonnanimi" }));
}

TEST_F(LaduAknad, AnAgentAddedInItsFormIsAPartnerOfTypeTwo)
{
    auto list = make<TfmAgendidList>(nullptr, &dm->trBaasAndmed, true, 0);
    // Registered before AddRecord(), which opens the form. The cast to a reference throws if some
    // other dialog appears, so a wrong window can't pass unnoticed.
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmAgent &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Agendi andmed"));
        form.edNimi->setText(QStringLiteral("Uus Agent"));
        form.edJuhtNimi->setText(QStringLiteral("Uno"));
        form.edJuhtPere->setText(QStringLiteral("Agent"));
        form.btOk->click();
    });
    list->AddRecord();
    // The script never enters a type, so the 2 has to come from the program.
    EXPECT_EQ(
        value(QStringLiteral("SELECT TYYP_KOOD FROM PARTNER WHERE NIMI = 'Uus Agent' AND JUHT_NIMI = 'Uno'")),
        QVariant(2));
}

// The finder's kind 15 through the chooser the program installs: a name
// searches the agents' names, digits stand the list on that agent, and the
// chosen agent's PART_ID and name come back.
TEST_F(LaduAknad, TheFinderChoosesAnAgentInTheAgentsList)
{
    // Makes the chooser available to every finder in the process until ClearChoosers() below.
    InstallLaduChoosers();
    TdmOtsijaLadu finder(*dm, *md);
    // Digits go to the list as a position and leave the search field empty, while a name fills the
    // field without its outer spaces. 99999999999 is above 2147483647, the largest 32-bit integer,
    // and must act like any unknown id: the list opens on its first row. In the last case the list
    // stands on 904 but is rejected, so key and name come back empty.
    const struct {
        const char *text;
        bool accept;
        const char *searched; // the name search field's text
        const char *standsOn; // the PART_ID the list stands on when it shows; none: its first row
        const char *key, *name; // none: the first row's
    } cases[] = {
        { " tammik ", true, "tammik", "901", "901", "Agent Üks" },
        { "904", true, "", "904", "904", "Agent Kolm" },
        // A partner that is no agent, and digits no PART_ID holds.
        { "903", true, "", nullptr, nullptr, nullptr },
        { "99999999999", true, "", nullptr, nullptr, nullptr },
        { "Tamm", false, "Tamm", "904", "", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QString searched, standsOn, firstKey, firstName;
        bool shown = false;
        boxes->answerModal([&](QDialog &d) {
            auto &list = dynamic_cast<TfmAgendidList &>(d);
            shown = true;
            searched = list.edNimi->text();
            db::DataSet *ds = list.GetDataSet();
            if (ds && ds->Active() && !ds->IsEmpty()) {
                standsOn = ds->FieldByName(QStringLiteral("PART_ID"))->AsString().trimmed();
                // Reading the first row moves the list, so its place is kept and put back before
                // accept(). Without this the "904" case would return 902, the first agent by
                // surname.
                const int at = ds->RecNo();
                ds->First();
                firstKey = ds->FieldByName(QStringLiteral("PART_ID"))->AsString().trimmed();
                firstName = ds->FieldByName(QStringLiteral("NIMI"))->AsString().trimmed();
                ds->setRecNo(at);
            }
            EXPECT_FALSE(list.RegisterMode);
            if (c.accept)
                list.accept();
            else
                list.reject();
        });
        int intKey = 0;
        // Starts with an old name, so the rejected case shows that the finder clears it and
        // doesn't merely leave it alone.
        QString name = QStringLiteral("vana"), e1, e2, e3;
        const QString key = finder.FindByKind(15, QString::fromUtf8(c.text), &dm->trBaasAndmed, intKey, name,
            true, false, e1, e2, e3, nullptr, QString());
        // If no window opened, the texts gathered above would all be empty and some comparisons
        // below would agree by accident.
        ASSERT_TRUE(shown);
        EXPECT_EQ(searched, QString::fromUtf8(c.searched));
        // A null in the table stands for the first row as the list itself showed it, so these
        // cases don't depend on which agent sorts first.
        EXPECT_EQ(standsOn, c.standsOn ? QString::fromUtf8(c.standsOn) : firstKey);
        EXPECT_EQ(key, c.key ? QString::fromUtf8(c.key) : firstKey);
        EXPECT_EQ(name, c.name ? QString::fromUtf8(c.name) : firstName);
    }
    finders::ClearChoosers();
}

TEST_F(LaduAknad, DistanceSellingRegistrationsRunTheDatasetsOwnQuery)
{
    auto list = make<TfmKaugMyykKmRegList>(nullptr, &dm->trBaasAndmed, true, 0);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Kaugmüügipiirkonnnad kmkr"));
    EXPECT_TRUE(list->Panel1->isHidden());
    ASSERT_TRUE(list->GetDataSet()->Active());
    EXPECT_EQ(column(*list, "RIIGI_KOOD"), (QStringList { "DE", "FI" }));
    // The query text equals the one the dataset was designed with, so the list has added no
    // condition or order of its own.
    EXPECT_EQ(static_cast<db::Query *>(list->GetDataSet())->sqlText(), list->DesignSQL);
    list->StoreSelection();
    // Nothing has moved the list since it opened, so the selection is its first row.
    EXPECT_EQ(list->ResultCode, QStringLiteral("DE"));

    boxes->answerModal([this](QDialog &d) {
        auto &form = dynamic_cast<TfmKaugMyykKmRegEdit &>(d);
        EXPECT_TRUE(form.edRiigiNimi->isReadOnly());
        form.edRiigiKood->setText(QStringLiteral("LV"));
        form.edKmRegNr->setText(QStringLiteral("LV40003"));
        form.edKmRegKuup->setText(QStringLiteral("01.07.2021"));
        form.btOk->click();
        // A form that refuses to save stays open, and AddRecord() would then not return. The
        // script reports the messages shown and closes the form, so the test fails instead of
        // hanging.
        if (d.isVisible()) {
            ADD_FAILURE() << "still open: " << boxes->texts().join(QLatin1Char('|')).toStdString();
            d.reject();
        }
    });
    list->AddRecord();
    const QList<QVariantList> added = rows(QStringLiteral(
        "SELECT KAUGMYYK_KMREG_ID, KMREGNR, KMREG_KUUP FROM KAUGMYYK_KMREG WHERE RIIGI_KOOD = 'LV'"));
    ASSERT_EQ(added.size(), 1);
    // No id is typed into the form, so a positive one shows that the program assigned the key.
    EXPECT_GT(added[0][0].toInt(), 0);
    EXPECT_EQ(added[0][1].toString(), QStringLiteral("LV40003"));
    EXPECT_EQ(added[0][2].toDate(), QDate(2021, 7, 1));
}

TEST_F(LaduAknad, TheWarehouseLockAloneIsListedAndStillWaitsForTheFinanceLock)
{
    // Locks live in the common database, so earlier rows are removed; the row inserted next is
    // then the sole lock the form can find.
    commonSql(QStringLiteral("DELETE FROM FIR_LUKK"));
    commonSql(QStringLiteral(
        "INSERT INTO FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI) VALUES ('WW', 0, '2024-03-31')"));
    TfmFirPerLukust form(nullptr, dm.get(), LockModuleWarehouse);
    // The stored lock belongs to module 0 and must turn up as MainLockDate, while the dataset
    // lists a single row for the warehouse module.
    ASSERT_EQ(form.quFirLukk.RecordCount(), 1);
    EXPECT_EQ(form.quFirLukk.FieldByName(QStringLiteral("MOODULI_ID"))->AsInteger(), LockModuleWarehouse);
    EXPECT_EQ(form.MainLockDate, QDate(2024, 3, 31));

    boxes->answer(ui::mrOk);
    // The main module is locked until 31.03.2024, so 29.02 is refused and 30.04 is accepted
    // further down. The call is made twice, once for the exception's type and once for its text; a
    // refusal must change nothing, or the second call would not meet the same answer.
    EXPECT_THROW(form.SetLockDate(QDate(2024, 2, 29)), EAppError);
    try {
        form.SetLockDate(QDate(2024, 2, 29));
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Põhimoodul on juba lukus kuni '31.03.2024'"));
    }
    EXPECT_NO_THROW(form.SetLockDate(QDate(2024, 4, 30)));
    EXPECT_EQ(form.quFirLukk.FieldByName(QStringLiteral("LUKUS_KUNI"))->AsDate(), QDate(2024, 4, 30));
}

TEST_F(LaduAknad, TextViewerShowsTheLinesAsAskedAndTheEditFormCanStayOpenAfterSaving)
{
    boxes->answerModal([](QDialog &d) {
        auto &viewer = dynamic_cast<TfmTekstiVaataja &>(d);
        EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Vead ja hoiatused"));
        EXPECT_EQ(viewer.Memo1->toPlainText(), QStringLiteral("rida 1\nrida 2"));
        EXPECT_FALSE(viewer.Memo1->isReadOnly());
        EXPECT_TRUE(viewer.btSalvestaFaili->isEnabled());
        EXPECT_EQ(viewer.parent(), nullptr);
        viewer.reject();
    });
    // The two lines arrive as "rida 1\nrida 2", joined by a line break with none at the end. The
    // script has to close the viewer, or this call would not return.
    ShowTextViewer(QStringList { "rida 1", "rida 2" }, QStringLiteral("Vead ja hoiatused"), true, true);
    boxes->answerModal([](QDialog &d) {
        auto &viewer = dynamic_cast<TfmTekstiVaataja &>(d);
        EXPECT_TRUE(viewer.Memo1->isReadOnly());
        EXPECT_FALSE(viewer.btSalvestaFaili->isEnabled());
        viewer.reject();
    });
    ShowTextViewer(QStringList { "x" }, QStringLiteral("Vaade"), false, false);

    // "Hoia avatud": saving keeps the form open; without it saving closes.
    md->Vat->quKaugMyykKmReg.Open();
    // The form works on the dataset it is given, here md's own, which is why that is opened before
    // the loop.
    for (const bool keepOpen : { true, false }) {
        TfmKaugMyykKmRegEdit form(nullptr, &md->Vat->quKaugMyykKmReg);
        form.SetCloseOnSave(!keepOpen);
        bool stillOpen = false;
        boxes->answerModal([&](QDialog &d) {
            md->Vat->quKaugMyykKmReg.Edit();
            // Each pass enters a different number, so the second one also has a change to save.
            form.edKmRegNr->setText(keepOpen ? QStringLiteral("FI1") : QStringLiteral("FI2"));
            form.btOk->click();
            // The click saves before it returns, so the window's visibility at this point tells
            // whether saving closed it. One still open is rejected to let execModal() end.
            stillOpen = d.isVisible();
            if (stillOpen) d.reject();
        });
        ui::execModal(&form);
        EXPECT_EQ(stillOpen, keepOpen);
    }
    // Drops an edit that may still be pending, as the dataset belongs to md and not to the forms
    // that are gone.
    md->Vat->quKaugMyykKmReg.Cancel();
}

TEST_F(LaduAknad, PartnerListShowsSpecialPricesAndTheIdCardButtonOnlyWhereTheyAreAvailable)
{
    registers::TRegisterLinks &links = registers::Links();
    {
        // Built while no link is set, so both buttons must be hidden. isHidden() is asked because
        // this list is never shown, and isVisible() would be false for its buttons in any case.
        auto list = make<TfmPartneridList>(nullptr, 0, true, &dm->trBaasAndmed);
        list->UpdateButtons();
        EXPECT_TRUE(list->btEriHinnad->isHidden());
        EXPECT_TRUE(list->btID->isHidden());
    }

    bool present = true;
    QString cardCode = QStringLiteral(" 38001010000 ");
    bool readOk = true;
    db::Transaction *pricesTransaction = nullptr;
    // Starts at -1, a value that differs from the 1 expected later, so the check can't pass unless
    // the link was called.
    int pricesReadOnly = -1;
    // These functions hold references to the test's local variables, so changing `present` or
    // `readOk` changes what the window is told next. For the same reason they must be taken out of
    // the shared links before the test ends.
    links.KaardiTerminalOlemas = [&] { return present; };
    links.ReadIDCard = [&](QString &code, QString &name) {
        code = cardCode;
        name = QStringLiteral("Mari Maasikas");
        return readOk;
    };
    links.PartneriEriHinnad = [&](db::Transaction *t, int readOnly) {
        pricesTransaction = t;
        pricesReadOnly = readOnly;
    };
    auto list = make<TfmPartneridList>(nullptr, 1, true, &dm->trBaasAndmed);
    // Widths are settled once the window is shown and its events are processed; `narrow` measured
    // earlier would be no basis for the comparison below.
    list->show();
    list->UpdateButtons();
    QApplication::processEvents();
    EXPECT_FALSE(list->btEriHinnad->isHidden());
    EXPECT_FALSE(list->btID->isHidden());
    const int narrow = list->edRegKmRegNr->width();

    list->btID->click();
    EXPECT_EQ(list->edRegKmRegNr->text(), QStringLiteral("38001010000"));
    // The reader still hands over a new code but reports failure, so the field must keep the code
    // from the first reading.
    readOk = false;
    cardCode = QStringLiteral("49002020000");
    list->btID->click();
    EXPECT_EQ(list->edRegKmRegNr->text(), QStringLiteral("38001010000"));

    list->btEriHinnad->click();
    EXPECT_EQ(pricesTransaction, &dm->trBaasAndmed);
    EXPECT_EQ(pricesReadOnly, 1);

    // Without the terminal the field takes the button's place.
    present = false;
    // The link is asked again here; the list doesn't notice by itself that the terminal is gone.
    list->UpdateButtons();
    QApplication::processEvents();
    EXPECT_TRUE(list->btID->isHidden());
    EXPECT_GT(list->edRegKmRegNr->width(), narrow);
    list->hide();

    // The card looks for the special prices link when it is built: this one has the button, and
    // the one created after the link is removed hides it, with no call to UpdateButtons().
    TfmPartner card;
    EXPECT_FALSE(card.btEriHinnad->isHidden());
    links.PartneriEriHinnad = nullptr;
    TfmPartner financeCard;
    EXPECT_TRUE(financeCard.btEriHinnad->isHidden());
    links.KaardiTerminalOlemas = nullptr;
    links.ReadIDCard = nullptr;
}

TEST_F(LaduAknad, TheProgramsLinksFollowThePreferencesAndLeaveThePersonCardOut)
{
    registers::TRegisterLinks &links = registers::Links();
    InstallLaduRegisterLinks();
    {
        // The link follows the check box of the open preferences window at once, with nothing
        // saved. When the window is destroyed at the end of this block, the answer falls back to
        // false.
        TfmEelistusedLadu preferences;
        preferences.cbKaardiTerminalOlemas->setChecked(false);
        EXPECT_FALSE(links.KaardiTerminalOlemas());
        preferences.cbKaardiTerminalOlemas->setChecked(true);
        EXPECT_TRUE(links.KaardiTerminalOlemas());
    }
    EXPECT_FALSE(links.KaardiTerminalOlemas());

    // "Isikukaart" asks nothing, not even in a group of no persons.
    boxes->setStrict(true);
    std::unique_ptr<TfmAllkontoList> list(TfmListBaas::NewList<TfmAllkontoList>(
        nullptr, 0, QStringLiteral("Kaup"), QStringLiteral("1500"), false, &dm->trBaasAndmed));
    // Forgets whatever was shown while the list was being built, so the check below speaks of the
    // click alone.
    boxes->clearShown();
    list->btIsikuKaartClick();
    EXPECT_TRUE(boxes->shown().empty());
    boxes->setStrict(false);
    // The links outlive this test; left in place they would show the card button in tests that
    // expect none.
    links.KaardiTerminalOlemas = nullptr;
    links.NoPersonCards = false;
}

} // namespace
