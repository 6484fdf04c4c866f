/*
 * Checks the credit control window of a warehouse company: partner details, filters by customer
 * manager and cooperation partner, export, and the settings kept with the window. The fixture
 * seeds two debtors that differ in having a manager and a cooperation partner, so that a filter
 * choice leaves one, the other or both. Tests start the window, choose in its boxes as a user
 * would and read the result from the module's data sets, whose detail queries follow the current
 * debtor. Some tests change company rows for their own use and put them back through a scope
 * guard.
 */
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/inifiles.h"
#include "common/shell/savecomplist.h"
#include "common/subledger/kredliisdata.h"
#include "common/subledger/kredvar.h"
#include "common/subledger/kredvardata.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/txtexportrecorder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

namespace
{

// A warehouse company, customers' side, problem account 1210 (to 1290), two
// debtors due before today: 51 (partner 951, managed by agent 900, its case
// with cooperation partner 970) and 56 (partner 956, no manager, no
// cooperation partner).
class WarehouseCreditControl : public companytest::ProgramSuite<WarehouseCreditControl>
{
public:
    // The common rows are written directly, while the company's rows are gathered in seed for
    // addCompany. As no extra schema is named, this company does without the contract tables.
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"));
        commonSql(QStringLiteral("INSERT INTO PROBLEEMI_KONTOD (KPLAAN_ID, ALGNE_KONTO, PROBLEEMI_KONTO, "
                                 "SUUND) VALUES ('EE', '1210', '1290', 1)"));
        QStringList seed;
        for (const char *konto : { "1210", "1290" })
            seed << QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'K', 0)")
                        .arg(QLatin1String(konto));
        // INK appears three times and must stay the same: as the group, as the setting that names
        // the group of cooperation partners, and on partner 970, which is thereby offered in the
        // filter box. Partner 951 has the agent, debt status, phone and manager's name that the
        // detail test reads; 956 is left without them on purpose.
        seed << QStringLiteral("INSERT INTO PART_GRUPP (PART_G_KOOD, PART_G_NIMI) VALUES ('INK', 'Inkasso')")
             << QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) VALUES "
                               "(-70, 'INKASSO_PARTNERI_GRUPP', 'INK')")
             << QStringLiteral(
                    "INSERT INTO VOLA_SEISUNDID (VOLA_SEIS_KOOD, VOLA_SEIS_NIMI) VALUES ('K', 'Kohtus')")
             << QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, TYYP_KOOD, ISIKU_TYYP) "
                               "VALUES (900, 'Haldur', 'EE', 2, 1)")
             << QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, TYYP_KOOD, ISIKU_TYYP, "
                               "PART_G_KOOD) VALUES (970, 'Kogur', 'EE', 1, 0, 'INK')")
             << QStringLiteral(
                    "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, TYYP_KOOD, ISIKU_TYYP, AGENT_ID, "
                    "VOLA_SEIS_KOOD, TEL, JUHT_NIMI, JUHT_PERE) VALUES (951, 'Esimene', 'EE', 1, 0, "
                    "900, 'K', '5551', 'Mari', 'Maasikas')")
             << QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, TYYP_KOOD, ISIKU_TYYP) "
                               "VALUES (956, 'Teine', 'EE', 1, 0)")
             << QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (951, 0, 51)")
             << QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (956, 0, 56)");
        // Subaccount and open amount. Both debts fall due on 2024-02-01, so the two debtors do not
        // differ in age.
        const QPair<int, double> rows[] = { { 51, 150 }, { 56, 90 } };
        // Raised before use: the entries become 820001 and 820002, one number serving as head id,
        // row id and entry number.
        int id = 820000;
        for (const auto &[ak, sum] : rows) {
            ++id;
            seed << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1210', %1, 'Partner %1')").arg(ak);
            seed << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, VAL_KOOD) "
                                   "VALUES (%1, %1, 0, '2024-01-01', 'EUR')")
                        .arg(id);
            seed << QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, VAL_KOOD, "
                "PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, STATE, KANDE_KUUP, KANDE_NR, "
                "RES_KUUP) VALUES (%1, %1, '1210', %2, 'EUR', 'EUR', %3, 0, %3, 0, 0, "
                "'2024-01-01', %1, '2024-02-01')")
                        .arg(id)
                        .arg(ak)
                        .arg(sum);
        }
        // Both debtors have a case, but only case -1 names cooperation partner 970. That
        // difference is what the cooperation partner filter works on.
        seed << QStringLiteral(
            "INSERT INTO LAEKUMISE_PROBLEEMID (LAEK_PROB_ID, KONTO_NR, ALLKONTO_NR, SUUND, "
            "KOOSTOO_PART_ID) VALUES (-1, '1210', 51, 1, 970)")
             << QStringLiteral(
                    "INSERT INTO LAEKUMISE_PROBLEEMID (LAEK_PROB_ID, KONTO_NR, ALLKONTO_NR, SUUND) "
                    "VALUES (-6, '1210', 56, 1)");
        addCompany({ .code = QStringLiteral("WHC"),
            .file = QStringLiteral("whc.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1"),
            .seed = seed });
    }

protected:
    // Stops when the base SetUp has failed fatally. The warehouse variant is installed here
    // because start() casts to its window type and would otherwise have nothing to find.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramSuite::SetUp());
        open(QStringLiteral("WHC"));
        subledger::InstallWarehouseCreditControl();
    }
    // The window has no parent to delete it, so it is closed here, unless a test has closed it
    // already and the pointer is null. The pending deletion is then delivered before the module
    // maker is emptied and the base class torn down.
    void TearDown() override
    {
        if (window) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        subledger::SetCreditModuleMaker({});
        ProgramSuite::TearDown();
    }

    // Gives null when the window that opens is not the warehouse one. Tests check this first,
    // because the helpers below use window without asking.
    TfmKredProbLadu *start()
    {
        window = dynamic_cast<TfmKredProbLadu *>(
            subledger::RunCreditControl(QString(), QStringLiteral("15;30"), nullptr));
        return window.data();
    }
    TdmOMReskKredLadu *module() const { return dynamic_cast<TdmOMReskKredLadu *>(window->Module()); }
    // Keeps the order of the list, so the comparisons in the tests cover the order as well. Rows
    // hidden by a filter are left out, and the cursor ends up behind the last row.
    QList<int> debtors() const
    {
        QList<int> out;
        db::DataSet &t = window->Module()->tamProbleemsedPartnerid;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger();
        return out;
    }
    // Joins a data set into one text, such as "0=(kõik)|900=Haldur", so that one comparison checks
    // rows, order and names together. It moves the data set to its end.
    static QString rows(db::DataSet &ds, const char *key, const char *text)
    {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(QLatin1String(key))->AsString() + QLatin1Char('=')
                    + ds.FieldByName(QLatin1String(text))->AsString().trimmed();
        return out.join(QLatin1Char('|'));
    }
    // Chooses in the box as the user does.
    void choose(TDBLookupComboBox *box, const QVariant &key)
    {
        // Setting the key does not count as a user's choice and emits no activated signal, so the
        // signal follows by hand to make the window react.
        box->setKeyValue(key);
        emit box->activated(box->currentIndex());
    }

    // Turns null when the window is deleted, which TearDown relies on.
    QPointer<TfmKredProbLadu> window;
};

} // namespace

// A warehouse company gets the warehouse module and window; the window shows
// the current debtor's partner details and lists the filter choices.
TEST_F(WarehouseCreditControl, WarehouseCompanyGetsItsVariantWithPartnerDetails)
{
    ASSERT_NE(start(), nullptr);
    ASSERT_NE(module(), nullptr);
    EXPECT_EQ(debtors(), (QList<int> { 51, 56 }));
    // 0 is the key of "(kõik)": a newly opened window shows the debtors of every manager.
    EXPECT_EQ(window->CustomerManagerKey(), 0);

    db::DataSet &t = module()->tamProbleemsedPartnerid;
    // Moving the debtor row is enough to change the partner details. The same query object p is
    // read again after the move to 56 below, without being reopened by the test.
    ASSERT_TRUE(t.Locate(QStringLiteral("ALLKONTO_NR"), 51));
    db::Query &p = module()->quPartneriAndmed;
    ASSERT_TRUE(p.Active());
    EXPECT_EQ(p.FieldByName(QStringLiteral("PART_ID"))->AsInteger(), 951);
    EXPECT_EQ(
        p.FieldByName(QStringLiteral("VOLA_SEIS_NIMI"))->AsString().trimmed(), QStringLiteral("Kohtus"));
    // Put together from JUHT_NIMI and JUHT_PERE with a blank between them.
    EXPECT_EQ(p.FieldByName(QStringLiteral("JUHT_FULLNAME"))->AsString(), QStringLiteral("Mari Maasikas"));
    EXPECT_EQ(window->dbtTel->text().trimmed(), QStringLiteral("5551"));
    // The case names its cooperation partner.
    EXPECT_EQ(module()->quProbleemid.FieldByName(QStringLiteral("KOOSTOO_PART_NIMI"))->AsString().trimmed(),
        QStringLiteral("Kogur"));
    ASSERT_TRUE(t.Locate(QStringLiteral("ALLKONTO_NR"), 56));
    EXPECT_EQ(p.FieldByName(QStringLiteral("PART_ID"))->AsInteger(), 956);

    // The two boxes place the special entries differently: "(puudub)" closes the list of managers
    // but stands second among the cooperation partners. Both use -1 for none and 0 for all.
    EXPECT_EQ(rows(module()->quAgendidFiltLU, "AGENT_ID", "AGENT_NIMI"),
        QStringLiteral("0=(kõik)|900=Haldur|-1=(puudub)"));
    EXPECT_EQ(rows(module()->quKoostooPartnerid, "PART_ID", "PART_NIMI"),
        QStringLiteral("0=(kõik)|-1=(puudub)|970=Kogur"));
}

// The partner details carry the partner's whole card and its contact
// persons, which follow the debtor row.
TEST_F(WarehouseCreditControl, PartnerDetailsCarryTheCardAndTheContactPersons)
{
    // The contact person is partner 956 itself, so the name expected below is "Teine", taken from
    // that partner's own row, while post and phone come from PART_KONT.
    companySql(
        QStringLiteral("INSERT INTO PART_KONT (PK_ID, PART_ID, ISIK_ID, AMET, TEL) VALUES (-1, 951, 956, "
                       "'Raamatupidaja', '5552')"));
    // Set up right after the insert, so the row is also removed when an ASSERT leaves the test
    // early. The company is shared by the tests of this suite.
    const auto restore
        = qScopeGuard([] { companySql(QStringLiteral("DELETE FROM PART_KONT WHERE PK_ID = -1")); });
    ASSERT_NE(start(), nullptr);
    db::DataSet &t = module()->tamProbleemsedPartnerid;
    ASSERT_TRUE(t.Locate(QStringLiteral("ALLKONTO_NR"), 51));
    db::Query &p = module()->quPartneriAndmed;
    // FindField returns null for an unknown name, so one run reports every absent field instead of
    // ending at the first.
    for (const char *name : { "AADR", "AGENT_ID", "ARVE_EPOST", "ARVE_EPOSTIGA", "ARVE_FAKSIGA", "ARVE_FAX",
             "ARVE_POSTAADR", "ARVE_POSTIGA", "E_POST", "EESNIMI", "EVREGNR", "FAX", "FULL_NAME", "ISIKUKOOD",
             "JUHT_NIMI", "JUHT_PERE", "KASUTA_TEIST_KEELT", "KOMMENT", "KOOD", "KRED_LIM", "NIMI",
             "PERENIMI", "OMVORM", "PART_ID", "POSTAADR", "PREFIKS", "RAAMV_NIMI", "RAAMV_PERE", "REGNR",
             "TEL", "TEL2", "VOLA_SEIS_KOOD", "VOLA_SEIS_NIMI", "JUHT_FULLNAME" })
        EXPECT_NE(p.FindField(QLatin1String(name)), nullptr) << name;

    db::Query &c = module()->quPartneriKontaktisikud;
    ASSERT_TRUE(c.Active());
    EXPECT_EQ(rows(c, "ISIK_NIMI", "AMET"), QStringLiteral("Teine=Raamatupidaja"));
    // rows() has walked to the end, but with a single contact the last row read is still the one
    // wanted.
    EXPECT_EQ(c.FieldByName(QStringLiteral("TEL"))->AsString().trimmed(), QStringLiteral("5552"));
    EXPECT_EQ(window->grKontaktisikud->model()->rowCount(), 1);
    // 56 has no contact persons, so the query must come up empty and not keep the row of 51.
    ASSERT_TRUE(t.Locate(QStringLiteral("ALLKONTO_NR"), 56));
    EXPECT_TRUE(c.IsEmpty());
}

// "(puudub)" and "(kõik)" chosen for a case store no cooperation partner.
TEST_F(WarehouseCreditControl, CooperationPartnerChoiceIsStoredEmpty)
{
    // Declared before the first change, so partner 970 is back on the case however the test ends;
    // the filter test depends on it.
    const auto restore = qScopeGuard([] {
        companySql(
            QStringLiteral("UPDATE LAEKUMISE_PROBLEEMID SET KOOSTOO_PART_ID = 970 WHERE LAEK_PROB_ID = -1"));
    });
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(module()->tamProbleemsedPartnerid.Locate(QStringLiteral("ALLKONTO_NR"), 51));
    db::Query &cases = module()->quProbleemid;
    for (int choice : { -1, 0 }) {
        // Put back to 970 in each round. Otherwise the null left by the first choice would let the
        // second pass without having stored anything.
        companySql(
            QStringLiteral("UPDATE LAEKUMISE_PROBLEEMID SET KOOSTOO_PART_ID = 970 WHERE LAEK_PROB_ID = -1"));
        ASSERT_TRUE(cases.Locate(QStringLiteral("LAEK_PROB_ID"), -1));
        cases.Edit();
        cases.FieldByName(QStringLiteral("KOOSTOO_PART_ID"))->setAsInteger(choice);
        cases.Post();
        // Makes the posted change permanent but keeps the transaction open, so the case query can
        // go on to the next round.
        module()->trAruanne.CommitRetaining();
        // Both special keys have to end up as NULL; neither -1 nor 0 is the id of a partner.
        EXPECT_TRUE(
            value(QStringLiteral("SELECT KOOSTOO_PART_ID FROM LAEKUMISE_PROBLEEMID WHERE LAEK_PROB_ID = -1"))
                .isNull())
            << choice;
    }
}

// The window keeps its splitters and "Ainult probl.võlaga" where the report
// settings go: in the company's file when the preferences say so.
TEST_F(WarehouseCreditControl, WindowSettingsGoToTheReportSettingsFile)
{
    // Kept alive to the end of the test, so the ticked preference is still in force when the
    // window closes and its settings are written.
    auto prefs = std::make_unique<TfmEelistused>();
    prefs->cbAruFirmaEraldi->setChecked(true);
    ASSERT_NE(start(), nullptr);
    // Fetched while the window exists, as it is deleted before the files are read.
    const QString section = window->GetFormKey();
    window->cbAinultProblSaldoga->setChecked(true);
    window->close();
    // Delivers the deletion that closing has scheduled, so that whatever the window saves on its
    // way out is in the file before it is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto stored = [&section](const QString &file, const char *key) {
        return TUTF8IniFile(file).ReadString(section, QLatin1String(key), QStringLiteral("<none>"));
    };
    const QString company = GetCompanyIniFileName(dm->CompanyCode);
    EXPECT_EQ(stored(company, "cbAinultProblSaldoga"), QStringLiteral("true"));
    // The shared file may lack the key or hold another value; it just must not have received this
    // window's tick.
    EXPECT_NE(stored(GetIniFileName(), "cbAinultProblSaldoga"), QStringLiteral("true"));
    // Only the presence of the splitter position is checked, since the number depends on the size
    // of the window.
    EXPECT_NE(stored(company, "Splitter1TOP"), QStringLiteral("<none>"));
}

// Without either flag the plain finance module is made, and with the warehouse flag the derived
// one. The cast is needed because the maker returns the base type in both cases.
TEST(WarehouseCreditModule, FinanceCompanyKeepsTheFinanceModule)
{
    std::unique_ptr<TdmOMReskKredFin> fin(subledger::MakeCompanyCreditModule(false, false));
    EXPECT_EQ(dynamic_cast<TdmOMReskKredLadu *>(fin.get()), nullptr);
    std::unique_ptr<TdmOMReskKredFin> ladu(subledger::MakeCompanyCreditModule(false, true));
    EXPECT_NE(dynamic_cast<TdmOMReskKredLadu *>(ladu.get()), nullptr);
}

// Over rows loaded for every manager a new choice only filters them; once
// the list was loaded for one manager, another choice reloads it.
TEST_F(WarehouseCreditControl, CustomerManagerFilter)
{
    ASSERT_NE(start(), nullptr);
    // The order matters: the list was loaded for all managers at the start, and none of these
    // three steps may narrow what is loaded. The last one lifts the filter again for the part that
    // follows.
    const struct {
        int key;
        QList<int> debtors;
    } cases[] = { { 900, { 51 } }, { -1, { 56 } }, { 0, { 51, 56 } } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        choose(window->dblcKliendiHaldurFilt, c.key);
        // A filter is set for 900 and for -1, but none for 0, where every loaded row is wanted.
        EXPECT_EQ(module()->tamProbleemsedPartnerid.Filtered(), c.key != 0);
        EXPECT_EQ(debtors(), c.debtors);
    }

    choose(window->dblcKliendiHaldurFilt, 900);
    // Loads the list again with manager 900 chosen, so from here on the row of 56 is no longer in
    // the table.
    window->Refresh();
    EXPECT_EQ(debtors(), (QList<int> { 51 }));
    // Filtering the rows of manager 900 could not find the others.
    choose(window->dblcKliendiHaldurFilt, -1);
    // 56 can appear only if the choice of -1 has loaded the list anew.
    EXPECT_EQ(debtors(), (QList<int> { 56 }));
    choose(window->dblcKliendiHaldurFilt, 0);
    EXPECT_EQ(debtors(), (QList<int> { 51, 56 }));
}

// The cooperation partner reloads nothing when chosen; the next load of the
// debtor list takes it.
TEST_F(WarehouseCreditControl, CooperationPartnerTakesEffectAtTheNextLoad)
{
    ASSERT_NE(start(), nullptr);
    // Unlike the manager box, this choice leaves the rows on screen as they are; both debtors stay
    // until Refresh.
    choose(window->dblcKoostooPartnerFilt, 970);
    EXPECT_EQ(debtors(), (QList<int> { 51, 56 }));
    window->Refresh();
    EXPECT_EQ(debtors(), (QList<int> { 51 }));
    // -1 asks for cases without a cooperation partner, which leaves 56, whose case -6 has none.
    choose(window->dblcKoostooPartnerFilt, -1);
    window->Refresh();
    EXPECT_EQ(debtors(), (QList<int> { 56 }));
    choose(window->dblcKoostooPartnerFilt, 0);
    window->Refresh();
    EXPECT_EQ(debtors(), (QList<int> { 51, 56 }));
}

// The export registers by the focus: the debtor grid gives the partner
// details and the debtors; the actions grid adds the actions and the cases.
TEST_F(WarehouseCreditControl, ExportFollowsTheFocus)
{
    ASSERT_NE(start(), nullptr);
    // Keyboard focus takes effect only in the active window, and the export looks at the focus.
    // Without the wait the grids below might not have it yet.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
    // Gives the focus to a widget, lets the pending events run and has the window register its
    // data sets with a new recorder, so nothing is carried over from the call before. The result
    // keeps the order of registration, which the comparisons include.
    const auto registered = [this](QWidget *focus) {
        focus->setFocus();
        QCoreApplication::processEvents();
        testsupport::TxtExportRecorder exporter;
        exporter.SetForm(window.data());
        window->PrepareExport(exporter);
        QList<db::DataSet *> out;
        for (int i = 0; i < exporter.DataSetCount(); ++i)
            out << exporter.DataSetAt(i);
        return out;
    };
    TdmOMReskKredLadu *m = module();
    EXPECT_EQ(registered(window->PartneridDBGrid),
        (QList<db::DataSet *> { &m->quPartneriAndmed, &m->tamProbleemsedPartnerid }));
    // The actions and the cases come ahead of the two data sets that the debtor grid registers, so
    // the latter keep their order at the end.
    EXPECT_EQ(registered(window->DBGrid2),
        (QList<db::DataSet *> {
            &m->quValitudTegevused, &m->quProbleemid, &m->quPartneriAndmed, &m->tamProbleemsedPartnerid }));
}

// The customer-manager box is remembered with the window, its default the
// signed-in user's own agent.
TEST_F(WarehouseCreditControl, RememberedCustomerManagerDefaultsToTheOwnAgent)
{
    // An empty name could not link the user to an agent, and the default checked below would then
    // mean nothing.
    const QString user = dm->UserName.trimmed();
    ASSERT_FALSE(user.isEmpty());
    // Makes agent 900 the signed-in user's own partner row. It is done before the window starts,
    // so that the link is there when the default is worked out. The name is quoted by
    // QuoteLiteral, as it comes from the session and not from this test.
    companySql(
        QStringLiteral("UPDATE PARTNER SET SYSNIMI = %1 WHERE PART_ID = 900").arg(db::QuoteLiteral(user)));
    const auto restore = qScopeGuard(
        [] { companySql(QStringLiteral("UPDATE PARTNER SET SYSNIMI = NULL WHERE PART_ID = 900")); });
    ASSERT_NE(start(), nullptr);
    // The entry that remembers the box; null would mean that the window does not save this control
    // at all.
    const TSaveCompInfo *info = window->SaveCompList()->FindControl(window->dblcKliendiHaldurFilt);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Default, QStringLiteral("900"));
    // Back at the defaults, the list follows the box.
    window->SaveCompList()->RestoreDefaults();
    // Restoring sets the key to 900 but does not act as a choice by the user, which is why the
    // click handler is called next to bring the list in line.
    EXPECT_EQ(window->CustomerManagerKey(), 900);
    window->dblcKliendiHaldurFiltClick();
    EXPECT_EQ(debtors(), (QList<int> { 51 }));
    // Goes back to all managers before TearDown closes the window, so that the remembered box does
    // not start the next window filtered to 900.
    choose(window->dblcKliendiHaldurFilt, 0);
}
