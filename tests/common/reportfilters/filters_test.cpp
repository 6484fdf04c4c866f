/*
 * Checks what sets the derived report filters apart: whether an account is demanded, where their
 * panels stand, which controls they remember under which keys, and in what order the form reads.
 * Several tests walk a table whose rows hold a lambda that builds the filter, or pointers to
 * members that pick the control or preference box to look at, so one loop serves many form
 * classes. The forms are examined without being shown on screen, which is why visibility is asked
 * relative to the form. Values travel as in the program itself: typed, saved by btOk, then loaded
 * by a new filter or taken from link lines.
 */
#include "common/reportfilters/filters.h"
#include "common/shell/helperfun.h"
#include "tests/common/reportfilters/filtersite.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace reportfilterstest
{

// Adds two probes to the common fixture: registered() tells whether a filter remembers a key,
// place() where a panel has been put.
class FilterFamily : public FilterSite
{
protected:
    // The base class does its part first, then the asset classes are switched on, so that filters
    // built afterwards take them into account.
    void opened() override
    {
        FilterSite::opened();
        dm->UsesAssetClasses = true;
    }
    // Goes through the controls the filter remembers and compares their keys exactly. A control
    // can be visible on the form and still not be found here, as the sales-tax kinds show.
    static bool registered(TfmBaasFil &f, const char *key)
    {
        for (int i = 0; i < f.SaveCompList->ControlCount(); ++i)
            if (f.SaveCompList->Controls(i)->Key == QLatin1String(key)) return true;
        return false;
    }
    // Where a panel stands: in the main area, at the bottom, or hidden.
    static const char *place(TfmBaasFil &f, QWidget *panel)
    {
        // isVisibleTo answers whether the panel would show if the form did. Plain isVisible would
        // be false for every panel, because the form itself is never shown. The hidden case must
        // be settled first, since a hidden panel has a parent too.
        if (!panel->isVisibleTo(&f)) return "hidden";
        // Only a direct child of panMain counts as main; a visible panel with some other parent is
        // taken to be at the bottom.
        return panel->parentWidget() == f.panMain ? "main" : "bottom";
    }
};

TEST_F(FilterFamily, OnlyAReportThatNamesItselfNeedsAnAccount)
{
    struct Case {
        const char *filter;
        std::function<TfmBaasFilAkVal *()> make;
        bool refused;
    };
    // The general ledger filter stands here twice, with and without an entry name, and is refused
    // only with one. The turnover, dimension, equity and cash flow filters have a name and are
    // accepted all the same, while the plain TfmBaasFilAkVal named MUU is refused, so the demand
    // sits in the base class and derived ones lift it.
    const Case cases[] = {
        { "general ledger", [] { return new TfmPeaFil(nullptr, QStringLiteral("PEARAAMAT"), QString()); },
            true },
        { "no entry name", [] { return new TfmPeaFil(nullptr); }, false },
        { "turnover", [] { return new TfmPeaFilVal(nullptr, QStringLiteral("KAIBEANDMIK"), QString()); },
            false },
        { "dimension", [] { return new TfmKMAruFil(nullptr, QStringLiteral("KM_ARUANNE"), QString()); },
            false },
        { "equity classes",
            [] { return new TfmOkklAruFil(nullptr, QStringLiteral("OMAKAPIT_KL_ARUANNE"), QString()); },
            false },
        { "cash flow",
            [] {
                // This filter gets its entry name after construction, so the check has to look at
                // the name when it runs and not when the form is built.
                auto *f = new TfmRVFil(nullptr);
                f->EntryName = QStringLiteral("RAHAVOOG");
                return f;
            },
            false },
        { "subledger", [] { return new TfmBaasFilAkVal(nullptr, QStringLiteral("MUU"), QString()); }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        // The factories return bare pointers; the unique_ptr takes over and deletes each form at
        // the end of its row.
        std::unique_ptr<TfmBaasFilAkVal> f(c.make());
        // A valid start date keeps date messages out of the list, so what is left concerns the
        // account alone.
        f->edP_KUUP_ALG->setText(QStringLiteral("01.01.2024"));
        // Two blanks are not an account: a filter that needs one must treat them as nothing typed.
        f->edP_KONTO_ALG->setText(QStringLiteral("  "));
        QStringList messages;
        EXPECT_EQ(f->CheckParams(messages), !c.refused);
        EXPECT_EQ(messages,
            c.refused ? QStringList { QStringLiteral("Kontotingimuse määramine on kohustuslik") }
                      : QStringList());
        f->edP_KONTO_ALG->setText(QStringLiteral("1000"));
        messages.clear();
        // With an account given every filter passes, including the ones refused a moment ago.
        EXPECT_TRUE(f->CheckParams(messages));
    }
}

TEST_F(FilterFamily, AClassifierReportShowsItsOwnClassesInTheMainArea)
{
    struct Case {
        const char *entry;
        std::function<TfmBaasFil *()> make;
        // A pointer to member names a control without needing a form, so the table can be set up
        // before any filter exists. It is applied to the current form with ->* further down.
        QWidget *TfmBaasFil::*own;
        QCheckBox *TfmBaasFil::*ownNull;
        const char *ownNullKey;
    };
    const Case cases[] = {
        { "OMAKAPIT_KL_ARUANNE",
            [] { return new TfmOkklAruFil(nullptr, QStringLiteral("OMAKAPIT_KL_ARUANNE"), QString()); },
            &TfmBaasFil::panOkklFilt, &TfmBaasFil::cbP_OMAKAPIT_KOOD_NULL, "OMAKAPIT_KOOD_NULL" },
        { "EMTAK_KL_ARUANNE",
            [] { return new TfmEMTAKAruFil(nullptr, QStringLiteral("EMTAK_KL_ARUANNE"), QString()); },
            &TfmBaasFil::panEMTAKFilt, &TfmBaasFil::cbP_EMTAK_KOOD_NULL, "EMTAK_KOOD_NULL" },
        { "OBJ_KL_ARUANNE",
            [] { return new TfmObklAruFil(nullptr, QStringLiteral("OBJ_KL_ARUANNE"), QString()); },
            &TfmBaasFil::panObklFilt, &TfmBaasFil::cbP_OBJKL_KOOD_NULL, "OBJKL_KOOD_NULL" },
        { "TEG_ALA_KL_ARUANNE",
            [] { return new TfmTaklAruFil(nullptr, QStringLiteral("TEG_ALA_KL_ARUANNE"), QString()); },
            &TfmBaasFil::panTaklFilt, &TfmBaasFil::cbP_TEGEVUSALA_KOOD_NULL, "TEGEVUSALA_KOOD_NULL" },
    };
    // All four classifiers are checked on each of the four reports, so a report that moves its own
    // panel but disturbs another one's is caught.
    const struct {
        QWidget *TfmBaasFil::*panel;
        QCheckBox *TfmBaasFil::*nullBox;
        const char *nullKey;
    } classifiers[] = {
        { &TfmBaasFil::panOkklFilt, &TfmBaasFil::cbP_OMAKAPIT_KOOD_NULL, "OMAKAPIT_KOOD_NULL" },
        { &TfmBaasFil::panObklFilt, &TfmBaasFil::cbP_OBJKL_KOOD_NULL, "OBJKL_KOOD_NULL" },
        { &TfmBaasFil::panTaklFilt, &TfmBaasFil::cbP_TEGEVUSALA_KOOD_NULL, "TEGEVUSALA_KOOD_NULL" },
        { &TfmBaasFil::panEMTAKFilt, &TfmBaasFil::cbP_EMTAK_KOOD_NULL, "EMTAK_KOOD_NULL" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        std::unique_ptr<TfmBaasFil> f(c.make());
        for (const auto &k : classifiers) {
            // For EMTAK_KL_ARUANNE this is true for panEMTAKFilt alone: that panel must be in the
            // main area, its null box hidden and EMTAK_KOOD_NULL not remembered. The other three
            // stay at the bottom with a visible, remembered box.
            const bool own = k.panel == c.own;
            EXPECT_STREQ(place(*f, f.get()->*k.panel), own ? "main" : "bottom");
            EXPECT_EQ((f.get()->*k.nullBox)->isVisibleTo(f.get()), !own);
            EXPECT_EQ(registered(*f, k.nullKey), !own) << k.nullKey;
        }
        // The sales-tax kinds are no report's own classes in this table, so they stay at the
        // bottom with their box showing. Their range is not remembered, though, which is why its
        // key must be missing.
        EXPECT_STREQ(place(*f, f->panMmklFilt), "bottom");
        EXPECT_TRUE(f->cbP_MM_KOOD_NULL->isVisibleTo(f.get()));
        EXPECT_FALSE(registered(*f, "MM_KOOD_ALG"));
    }

    // The sales-tax kinds stand in the main area of their own report, the
    // equity classes go back to the bottom.
    TfmMmklAruFil mm(nullptr, QStringLiteral("MMKL_ARUANNE"), QString());
    EXPECT_STREQ(place(mm, mm.panMmklFilt), "main");
    EXPECT_FALSE(mm.cbP_MM_KOOD_NULL->isVisibleTo(&mm));
    EXPECT_STREQ(place(mm, mm.panOkklFilt), "bottom");

    // The fixed-asset class report: its range in the main area, no
    // only-undefined box, and nothing of it in the dimension report.
    TfmPVKlassAruFil pv(nullptr, QStringLiteral("Põhivara kasutuse aruanne"));
    EXPECT_STREQ(place(pv, pv.panPVKlassFilt), "main");
    EXPECT_FALSE(pv.cbP_PVK_NULL->isVisibleTo(&pv));
    // The range is remembered while its null box is not: a report broken down by asset class has
    // no use for the hidden box, so its key is left out.
    EXPECT_TRUE(registered(pv, "PVK_ALG"));
    EXPECT_FALSE(registered(pv, "PVK_NULL"));
    // The PVK report still offers the KM null box; the filter built next, whose own dimension is
    // KM, hides it.
    EXPECT_TRUE(pv.cbP_KM_KOOD_NULL->isVisibleTo(&pv));
    TfmKMAruFil km(nullptr);
    EXPECT_FALSE(km.cbP_KM_KOOD_NULL->isVisibleTo(&km));
    // Here the asset-class panel is an ordinary extra condition: it stands at the bottom and its
    // null box is remembered.
    EXPECT_STREQ(place(km, km.panPVKlassFilt), "bottom");
    EXPECT_TRUE(registered(km, "PVK_NULL"));
    EXPECT_STREQ(place(km, km.panRRmtpFilt), "hidden");
}

TEST_F(FilterFamily, SplittingTheCurrenciesLeavesNoCurrencyToChoose)
{
    TfmKMAruFil f(nullptr, QStringLiteral("KM_ARUANNE"), QString());
    // Splitting by account must not touch the currency; only the currency box may lock the edit
    // and its button.
    f.cbKontodEraldi->setChecked(true);
    EXPECT_TRUE(f.ed_P_VAL_KOOD->isEnabled());
    f.cbValEraldi->click();
    EXPECT_FALSE(f.ed_P_VAL_KOOD->isEnabled());
    EXPECT_FALSE(f.btOtsiValuuta->isEnabled());
    // Changing the account box while the currencies are split must not unlock the currency as a
    // side effect.
    f.cbKontodEraldi->setChecked(false);
    EXPECT_FALSE(f.ed_P_VAL_KOOD->isEnabled());
    f.cbValEraldi->click();
    EXPECT_TRUE(f.btOtsiValuuta->isEnabled());

    // A link sets the box without any click, so loading has to bring the currency edit into line
    // with it as well.
    QStringList link { QStringLiteral("ERALDA_VALUUTAD=true") };
    f.LoadParams(&link);
    EXPECT_FALSE(f.ed_P_VAL_KOOD->isEnabled());
}

TEST_F(FilterFamily, TheSubAccountButtonSearchesOneAccountOrAll)
{
    QStringList asked;
    // Serves the search within one account. The account arrives as contextKey and is recorded
    // along with the text, so the expected entry for account 4000 and text 5 is "account 4000: 5".
    finders::InstallChooser(2, [&](finders::TChooserCall &call) {
        asked << QStringLiteral("account ") + call.contextKey + QStringLiteral(": ") + call.text;
        return QStringLiteral("17");
    });
    // Serves the search over all accounts. It gives its answer through the chosen parameter and
    // returns true for a choice made. The hook is global and the lambda holds the local list by
    // reference, so it has to be taken out again before the test ends.
    finders::NamedChoosers().ChooseAllkontoKontota
        = [&](const QString &number, const QString &name, db::Transaction *, QString &chosen, QString &) {
              asked << QStringLiteral("all: ") + number + QLatin1Char('/') + name;
              chosen = QStringLiteral("42");
              return true;
          };
    struct Case {
        const char *start, *end;
        const char *asked;
        const char *chosen;
    };
    // Equal ends, 4000 to 4000, mean one account and lead to chooser 2 with its answer 17. A real
    // range, 4000 to 4999, leads to the search over all accounts and 42. The two answers differ so
    // that the edit shows which path was taken.
    const Case cases[] = {
        { "4000", "4000", "account 4000: 5", "17" },
        { "4000", "", "account 4000: 5", "17" },
        { "4000", "4999", "all: 5/", "42" },
        { "", "", "all: 5/", "42" },
    };
    TfmPeaFil f(nullptr);
    for (const Case &c : cases) {
        asked.clear();
        f.edP_KONTO_ALG->setText(QLatin1String(c.start));
        f.edP_KONTO_LOPP->setText(QLatin1String(c.end));
        // Set anew for each row, because the click overwrites the edit; otherwise the second row
        // would ask with the 17 chosen by the first.
        f.ed_P_AK_LOPP->setText(QStringLiteral("5"));
        f.btOtsiAKLopp->click();
        // Comparing with a list of one element also rules out that both choosers were asked. In
        // "all: 5/" the typed text went in as the number, with nothing as the name.
        EXPECT_EQ(asked, QStringList { QString::fromLatin1(c.asked) }) << c.start << "-" << c.end;
        EXPECT_EQ(f.ed_P_AK_LOPP->text(), QLatin1String(c.chosen));
    }
    // Left in place, the hook would refer to the list of a finished test.
    finders::NamedChoosers().ChooseAllkontoKontota = nullptr;
}

TEST_F(FilterFamily, TheDerivedFiltersRememberTheirOwnKeys)
{
    // Leftover values would be loaded by the first filter and could pass for the ones typed here.
    QFile::remove(companyFile());
    setBoxes(prefs->cbPaevaraamat, prefs->cbPaevaraamatEraldi, true, true);
    // Loads as its last step, so calling it a second time below reads back what the first filter
    // saved.
    auto dayBook = [this] {
        auto f = std::make_unique<TfmPaeFil>(nullptr, QStringLiteral("Päevaraamatu tingimused"));
        f->EntryName = QStringLiteral("PAEVARAAMAT");
        bind(*f, prefs->cbPaevaraamat, prefs->cbPaevaraamatEraldi);
        f->LoadParams();
        return f;
    };
    {
        // This filter lives only within the block. It is gone before the second one is built, so
        // the values found there can have come only from the settings.
        auto f = dayBook();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Päevaraamatu tingimused"));
        EXPECT_EQ(f->OrderIndex(), 0);
        f->edP_KANDE_NR_ALG->setText(QStringLiteral("10"));
        f->ed_P_DOK_TYYP->setText(QStringLiteral("ARVE"));
        f->ed_P_PROJEKT_LOPP->setText(QStringLiteral("P2"));
        // The second button stands for order index 1. It differs from the 0 found at the start, so
        // a setting that was not restored would be noticed.
        f->rgOrder->findChildren<QRadioButton *>().at(1)->setChecked(true);
        f->edKoostAlgus->setText(QStringLiteral("02.01.2024"));
        f->edKoostaja->setText(QStringLiteral("MARI"));
        f->cb_P_LEP_NULL->setChecked(true);
        f->edP_RIIGI_KOOD->setText(QStringLiteral("FI"));
        f->btOk->click();
        // Stops the test if OK was refused, as the checks after it would then only report
        // follow-up errors.
        ASSERT_EQ(f->result(), ui::mrOk);
        // The lists are compared as a whole, so the order of the keys counts and an added or
        // dropped key fails. The keys from KANDE_NR_ALG on follow the period, account and
        // asset-class keys.
        EXPECT_EQ(keysOf(linkLines(*f)),
            (QStringList { "ALGUSKUUPAEV", "LOPUKUUPAEV", "KONTO_ALG", "KONTO_LOPP", "PVK_ALG", "PVK_LOPP",
                "PVK_NULL", "KANDE_NR_ALG", "KANDE_NR_LOPP", "DOK_TYYP", "DOK_NR_ALG", "DOK_NR_LOPP",
                "PROJEKT_ALG", "PROJEKT_LOPP", "SORT_ORDER", "KOOST_ALG", "KOOST_LOPP", "KOOSTAJA",
                "P_PROJ_NULL", "P_LEP_ALG", "P_LEP_LOPP", "P_LEP_NULL", "P_KM_KOOD", "P_KM_KOOD_NULL",
                "P_RIIGI_KOOD", "P_RIIGI_KOOD_NULL" }));
        // The creation dates are a period of their own.
        const TSaveCompInfo *start = f->SaveCompList->FindControl(f->edKoostAlgus);
        // Compared as one tuple, so kind, role and group all have to match.
        EXPECT_EQ(std::tuple(start->Kind, start->Role, start->Group), std::tuple(1, 1, 2));
    }
    auto f = dayBook();
    EXPECT_EQ(f->edP_KANDE_NR_ALG->text(), QStringLiteral("10"));
    EXPECT_EQ(f->ed_P_DOK_TYYP->text(), QStringLiteral("ARVE"));
    EXPECT_EQ(f->ed_P_PROJEKT_LOPP->text(), QStringLiteral("P2"));
    EXPECT_EQ(f->OrderIndex(), 1);
    EXPECT_EQ(f->edKoostAlgus->text(), QStringLiteral("02.01.2024"));
    EXPECT_EQ(f->edKoostaja->text(), QStringLiteral("MARI"));
    EXPECT_TRUE(f->cb_P_LEP_NULL->isChecked());
    EXPECT_EQ(f->edP_RIIGI_KOOD->text(), QStringLiteral("FI"));

    // A dimension filter adds its ranges after the turnover sheet's keys.
    TfmKMAruFil km(nullptr, QStringLiteral("KM_ARUANNE"), QString());
    const QStringList keys = keysOf(linkLines(km));
    // These 18 keys must close the list in exactly this order. What comes before them is checked
    // only for the presence of a few keys, so the front part may change without breaking this
    // test.
    const QStringList tail { "ALLKONTO_ALG", "ALLKONTO_LOPP", "VALUUTA", "PROJEKT_ALG", "PROJEKT_LOPP",
        "P_PROJ_NULL", "P_LEP_ALG", "P_LEP_LOPP", "P_LEP_NULL", "P_KM_KOOD", "P_KM_KOOD_NULL", "P_RIIGI_KOOD",
        "P_RIIGI_KOOD_NULL", "ERALDA_VALUUTAD", "PEIDA_NULLID", "RV_ALG", "RV_LOPP", "ERALDA_KONTOD" };
    // Guards the next line, where a shorter list would give a negative start position.
    ASSERT_GE(keys.size(), tail.size());
    EXPECT_EQ(keys.mid(keys.size() - tail.size()), tail);
    for (const char *key :
        { "OMAKAPIT_KOOD_NULL", "OBJKL_KOOD_ALG", "EMTAK_KOOD_LOPP", "TEGEVUSALA_KOOD_NULL" })
        EXPECT_TRUE(keys.contains(QLatin1String(key))) << key;
}

TEST_F(FilterFamily, ADimensionReportChoosesItsFilterByName)
{
    struct Case {
        const char *report;
        const char *form;
        const char *caption;
        // Pointers to the two preference boxes the filter is to be tied to; they are applied to
        // *prefs in the loop.
        QCheckBox *TfmEelistused::*save;
        QCheckBox *TfmEelistused::*separate;
    };
    const Case cases[] = {
        { "KM_ARUANNE", "fmKMAruFil", "KM aruanne", &TfmEelistused::cbSalvestaKMAruParam,
            &TfmEelistused::cbKMAruEraldi },
        { "LEPINGU_ARUANNE", "fmLepinguAruFil", "Lepingute aruanne", &TfmEelistused::cbSalvestaLepAruParam,
            &TfmEelistused::cbLepAruEraldi },
        { "PROJEKTI_ARUANNE", "fmProjektiAruFil", "Projektide aruanne",
            &TfmEelistused::cbSalvestaProjAruParam, &TfmEelistused::cbProjAruEraldi },
        { "PV_KLASS_ARUANNE", "fmPVKlassAruFil", "Põhivara kasutuse aruanne",
            &TfmEelistused::cbSalvestaPVAruParam, &TfmEelistused::cbPVAruEraldi },
        { "RIIKIDE_ARUANNE", "fmRiikideAruFil", "Riikide aruanne", &TfmEelistused::cbSalvestaRiikideAruParam,
            &TfmEelistused::cbRiikideAruEraldi },
        { "OMAKAPIT_KL_ARUANNE", "fmOkklAruFil", "Omakapitali aruanne",
            &TfmEelistused::cbSalvestaOkklAruParam, &TfmEelistused::cbOkklAruEraldi },
        { "OBJ_KL_ARUANNE", "fmObklAruFil", "Objektide aruanne", &TfmEelistused::cbSalvestaObklAruParam,
            &TfmEelistused::cbObklAruEraldi },
        { "TEG_ALA_KL_ARUANNE", "fmTaklAruFil", "Tegevusalade aruanne",
            &TfmEelistused::cbSalvestaTaklAruParam, &TfmEelistused::cbTaklAruEraldi },
        { "EMTAK_KL_ARUANNE", "fmEMTAKAruFil", "EMTAK aruanne", &TfmEelistused::cbSalvestaEMTAKAruParam,
            &TfmEelistused::cbEMTAKAruEraldi },
        { "MMKL_ARUANNE", "fmMmklAruFil", "Mmkl aruanne", &TfmEelistused::cbSalvestaEMTAKAruParam,
            &TfmEelistused::cbEMTAKAruEraldi },
        { "RAHAVOOG", "fmRVFil", "Rahavoogude aruande tingimused", &TfmEelistused::cbSalvestaRVParam,
            &TfmEelistused::cbRVEraldi },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.report);
        // The factory gets the report name and the preferences, and returns a filter that needs no
        // further EntryName or bind call before it can load.
        std::unique_ptr<TfmKMAruFil> f
            = CreateDimensionReportFilter(nullptr, QLatin1String(c.report), *prefs);
        EXPECT_EQ(f->objectName(), QLatin1String(c.form));
        // Some captions hold letters outside ASCII, such as the one beginning "Põhivara", so the
        // text is read as UTF-8. Read as Latin-1 it would not match.
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f->EntryName, QLatin1String(c.report));
        // Pointers are compared here: the filter has to hold the very box of the preferences form,
        // so that a change made there reaches it.
        EXPECT_EQ(f->SalvestamiseJuhtbox, (*prefs).*c.save);
        EXPECT_EQ(f->EraldiSalvestamiseJuhtbox, (*prefs).*c.separate);
    }
    try {
        // A general ledger is no dimension report, so its name must be refused with an error that
        // quotes it, and no default filter may come back.
        CreateDimensionReportFilter(nullptr, QStringLiteral("PEARAAMAT"), *prefs);
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tundmatu aruandetüüp PEARAAMAT"));
    }
}

TEST_F(FilterFamily, TheOwnDimensionComesFirstAndItsNullBoxIsRetired)
{
    using Make = std::function<TfmKMAruFil *()>;
    // A row names the null box its report retires and lists the controls as they should be met
    // from top to bottom. The sequence is a function because the controls exist only once the form
    // is built.
    struct Case {
        const char *report;
        Make make;
        const char *caption;
        QCheckBox *TDimensionFilterRows::*retired;
        // The first edit or box of each row, in the order the form reads.
        std::function<QList<QWidget *>(TfmKMAruFil &)> sequence;
    };
    const Case cases[] = {
        { "LEPINGU_ARUANNE",
            [] { return new TfmLepinguAruFil(nullptr, QStringLiteral("Lepingute aruanne")); },
            "Lepingute aruanne", &TDimensionFilterRows::cb_P_LEP_NULL,
            [](TfmKMAruFil &f) {
                return QList<QWidget *> { f.edP_KUUP_ALG, f.ed_P_LEP_ALG, f.edP_KONTO_ALG, f.cbKontodEraldi,
                    f.ed_P_AK_ALG, f.ed_P_PROJEKT_ALG, f.cb_P_PROJ_NULL, f.ed_P_VAL_KOOD, f.cbValEraldi,
                    f.edP_KM_KOOD, f.cbP_KM_KOOD_NULL, f.edP_RIIGI_KOOD, f.cbP_RIIGI_KOOD_NULL,
                    f.edP_RV_ALG };
            } },
        { "PROJEKTI_ARUANNE",
            [] { return new TfmProjektiAruFil(nullptr, QStringLiteral("Projektide aruanne")); },
            "Projektide aruanne", &TDimensionFilterRows::cb_P_PROJ_NULL,
            [](TfmKMAruFil &f) {
                return QList<QWidget *> { f.edP_KUUP_ALG, f.ed_P_PROJEKT_ALG, f.edP_KONTO_ALG,
                    f.cbKontodEraldi, f.ed_P_AK_ALG, f.ed_P_LEP_ALG, f.cb_P_LEP_NULL, f.ed_P_VAL_KOOD,
                    f.cbValEraldi, f.edP_KM_KOOD, f.cbP_KM_KOOD_NULL, f.edP_RIIGI_KOOD, f.cbP_RIIGI_KOOD_NULL,
                    f.edP_RV_ALG };
            } },
        { "RIIKIDE_ARUANNE", [] { return new TfmRiikideAruFil(nullptr); }, "Riikide aruanne",
            &TDimensionFilterRows::cbP_RIIGI_KOOD_NULL,
            [](TfmKMAruFil &f) {
                // This filter has an order of its own: the currency comes ahead of the projects
                // and contracts, and the two splitting boxes stand near the end, cbKontodEraldi
                // last.
                return QList<QWidget *> { f.edP_KUUP_ALG, f.edP_RIIGI_KOOD, f.edP_KONTO_ALG, f.ed_P_AK_ALG,
                    f.ed_P_VAL_KOOD, f.ed_P_PROJEKT_ALG, f.cb_P_PROJ_NULL, f.ed_P_LEP_ALG, f.cb_P_LEP_NULL,
                    f.edP_KM_KOOD, f.cbP_KM_KOOD_NULL, f.cbValEraldi, f.edP_RV_ALG, f.cbKontodEraldi };
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.report);
        std::unique_ptr<TfmKMAruFil> f(c.make());
        // The last row passes no caption to the constructor, so there the title has to come from
        // the class itself.
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        auto &rows = static_cast<TDimensionFilterRows &>(*f);
        QCheckBox *retired = rows.*c.retired;
        // Retired means both hidden and disabled, while the KM box, which is none of these
        // reports' own, must remain visible and usable.
        EXPECT_FALSE(retired->isVisibleTo(f.get()));
        EXPECT_FALSE(retired->isEnabled());
        EXPECT_TRUE(f->cbP_KM_KOOD_NULL->isVisibleTo(f.get()));
        EXPECT_TRUE(f->cbP_KM_KOOD_NULL->isEnabled());

        // Down the form: the grid row of each control's cell.
        const auto rowOf = [&f](QWidget *w) {
            while (w && w->parentWidget() != f->panMain)
                w = w->parentWidget();
            int row = -1, column = 0, rowSpan = 0, columnSpan = 0;
            const int index = w ? f->MainLayout->indexOf(w) : -1;
            if (index >= 0) f->MainLayout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            return row;
        };
        // The retired box is expected neither in the rows nor in the tab order, so it would be
        // dropped here if a sequence named it.
        QList<QWidget *> expected;
        for (QWidget *w : c.sequence(*f))
            if (w != retired) expected << w;
        QList<int> rowsDown;
        for (QWidget *w : expected)
            rowsDown << rowOf(w);
        // Checked before the sorting, because a -1 at the head of the list would still count as
        // sorted.
        EXPECT_FALSE(rowsDown.contains(-1)) << testing::PrintToString(rowsDown);
        // Equal neighbours pass, so a range and its null box may share a grid row; only a step
        // back upwards fails.
        EXPECT_TRUE(std::is_sorted(rowsDown.begin(), rowsDown.end())) << testing::PrintToString(rowsDown);

        // Tabbing from the period's start meets them in the same order.
        QList<QWidget *> tabbed;
        QWidget *w = f->edP_KUUP_ALG;
        // The focus chain is a ring through all widgets of the window, hidden ones included, so
        // other widgets are skipped and each expected one is taken at its first appearance. The
        // limit of 200 steps ends the walk when a control is missing from the chain, which would
        // otherwise go round for ever.
        for (int step = 0; step < 200 && tabbed.size() < expected.size(); ++step, w = w->nextInFocusChain())
            if (expected.contains(w) && !tabbed.contains(w)) tabbed << w;
        // Names are compared in place of pointers so that a failure can be read. A control that
        // was never met makes the tabbed list shorter and fails too.
        QStringList names, tabbedNames;
        for (QWidget *e : expected)
            names << e->objectName();
        for (QWidget *t : tabbed)
            tabbedNames << t->objectName();
        EXPECT_EQ(tabbedNames, names);
    }
}

} // namespace reportfilterstest
