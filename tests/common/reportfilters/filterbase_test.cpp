/*
 * Checks how a report filter form loads its values, validates them, stores them and hands them on.
 * The preference boxes decide whether and where a filter stores what was typed, so the tests set
 * them, build a filter, fill its edits and click btOk, then look into the settings files or at a
 * freshly built filter. A filter reads boxes and files while it loads, so both must be in their
 * intended state before dayBook() or generalLedger() is called. Other tests move values between
 * filters as link lines, or have choosers write into the edits.
 */
#include "common/reportfilters/filters.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datekeywords.h"
#include "common/shell/owncontrols.h"
#include "tests/common/reportfilters/filtersite.h"

#include <QFile>

namespace reportfilterstest
{

// Both builder helpers return a filter that has already run LoadParams, so whatever was stored
// before the call is in its edits when the test gets it. A test that wants empty edits must remove
// the files or switch saving off first.
class FilterBase : public FilterSite
{
protected:
    // Both files go, because the preferences pick which of them is written and a value left in the
    // other would spoil the check that nothing landed there. The result of QFile::remove is
    // ignored: a file that does not exist yet makes it return false, which is fine here.
    void forgetSettings()
    {
        QFile::remove(GetIniFileName());
        QFile::remove(companyFile());
    }
    // A day-book filter with its preference boxes, its values loaded.
    std::unique_ptr<TfmPaeFil> dayBook()
    {
        // The filter has no parent widget, so the unique_ptr is its sole owner. The entry name and
        // the two boxes must be set before LoadParams, which raises EAppError when one of them is
        // missing.
        auto filter = std::make_unique<TfmPaeFil>(nullptr);
        filter->EntryName = QStringLiteral("PAEVARAAMAT");
        bind(*filter, prefs->cbPaevaraamat, prefs->cbPaevaraamatEraldi);
        filter->LoadParams();
        return filter;
    }
    std::unique_ptr<TfmPeaFil> generalLedger()
    {
        // The entry name goes in through the constructor here, so only the boxes remain to be
        // bound before loading.
        auto filter = std::make_unique<TfmPeaFil>(nullptr, QStringLiteral("PEARAAMAT"), QString());
        bind(*filter, prefs->cbPearaamat, prefs->cbPearaamatEraldi);
        filter->LoadParams();
        return filter;
    }
    // The boxes the OK button showed.
    QStringList shownErrors()
    {
        QStringList texts;
        // Only boxes titled "Viga" count, so other messages do not disturb the comparison. The
        // messages pile up until ui().clearShown() is called, so a test that clicks OK repeatedly
        // has to clear them in between.
        for (const auto &shown : ui().messages())
            if (shown.title == QLatin1String("Viga")) texts << shown.text;
        return texts;
    }
};

TEST_F(FilterBase, RemembersWhereThePreferencesSay)
{
    struct Case {
        bool saving, separately, perCompany;
        bool inCompanyFile;
        const char *section; // nullptr: nothing written
    };
    // Separate saving picks the report's own section, otherwise the shared ARUANNE is used; saving
    // per company picks the company file, otherwise the common ini file. The third row, saving on,
    // not separate, per company, therefore expects ARUANNE in the company file. In the first row
    // inCompanyFile has no effect, as a null section already rules out every place.
    const Case cases[] = {
        { false, true, true, true, nullptr },
        { true, true, true, true, "PAEVARAAMAT" },
        { true, false, true, true, "ARUANNE" },
        { true, true, false, false, "PAEVARAAMAT" },
        { true, false, false, false, "ARUANNE" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.saving << c.separately << c.perCompany);
        // Without a fresh start for each row, the date written by the row before would be found in
        // a place where this row expects none.
        forgetSettings();
        setBoxes(prefs->cbPaevaraamat, prefs->cbPaevaraamatEraldi, c.saving, c.separately);
        prefs->cbAruFirmaEraldi->setChecked(c.perCompany);
        // Built only after the boxes are set, because dayBook() loads at once and looks at them
        // while doing so.
        auto filter = dayBook();
        filter->edP_KUUP_ALG->setText(QStringLiteral("01.03.2024"));
        filter->btOk->click();
        EXPECT_EQ(filter->result(), ui::mrOk);

        for (const QString &file : { companyFile(), GetIniFileName() })
            for (const char *section : { "PAEVARAAMAT", "ARUANNE" }) {
                const bool expected = c.section && qstrcmp(section, c.section) == 0
                    && (file == companyFile()) == c.inCompanyFile;
                EXPECT_EQ(stored(file, QLatin1String(section), QStringLiteral("ALGUSKUUPAEV")),
                    expected ? QStringLiteral("01.03.2024") : QStringLiteral("<none>"))
                    << file.toStdString() << " " << section;
            }

        // What was written comes back; with saving off nothing is read.
        auto again = dayBook();
        EXPECT_EQ(again->edP_KUUP_ALG->text(), c.saving ? QStringLiteral("01.03.2024") : QString());
    }
}

TEST_F(FilterBase, TheSharedSectionServesEveryReportOfOneCompany)
{
    forgetSettings();
    // With saving on but not separate, both reports use the shared section, which is what lets the
    // ledger find the day book's dates.
    setBoxes(prefs->cbPaevaraamat, prefs->cbPaevaraamatEraldi, true, false);
    setBoxes(prefs->cbPearaamat, prefs->cbPearaamatEraldi, true, false);
    auto daybook = dayBook();
    daybook->edP_KUUP_ALG->setText(QStringLiteral("01.04.2024"));
    daybook->ed_P_KUUP_LOPP->setText(QStringLiteral("30.04.2024"));
    daybook->btOk->click();

    // Must be built after the day book's OK, since the ledger reads the shared section once,
    // inside generalLedger().
    auto ledger = generalLedger();
    EXPECT_EQ(ledger->edP_KUUP_ALG->text(), QStringLiteral("01.04.2024"));
    EXPECT_EQ(ledger->ed_P_KUUP_LOPP->text(), QStringLiteral("30.04.2024"));

    // Another company keeps its own values while they are saved per company.
    open(QStringLiteral("RPG"));
    setBoxes(prefs->cbPearaamat, prefs->cbPearaamatEraldi, true, false);
    EXPECT_EQ(generalLedger()->edP_KUUP_ALG->text(), QString());
    // Now the common ini file is read instead. It was removed at the start and the April dates
    // went to the first company's file, so the start is still empty.
    prefs->cbAruFirmaEraldi->setChecked(false);
    EXPECT_EQ(generalLedger()->edP_KUUP_ALG->text(), QString());
}

TEST_F(FilterBase, WithoutItsBoxesOrEntryNameAFilterRefusesToLoadAndSave)
{
    struct Case {
        bool save, separate;
        const char *entry;
        const char *message;
    };
    // Each row takes away one of the three things a filter needs and names the message that must
    // follow.
    const Case cases[] = {
        { false, true, "PAEVARAAMAT", "Salvestamise juhtbox NULL" },
        { true, false, "PAEVARAAMAT", "Eraldi salvestamise juhtbox NULL" },
        { true, true, "", "Entry name NULL" },
    };
    setBoxes(prefs->cbPaevaraamat, prefs->cbPaevaraamatEraldi, true, true);
    for (const Case &c : cases) {
        TfmBaasFil filter(nullptr, QLatin1String(c.entry), QString());
        filter.SalvestamiseJuhtbox = c.save ? prefs->cbPaevaraamat : nullptr;
        filter.EraldiSalvestamiseJuhtbox = c.separate ? prefs->cbPaevaraamatEraldi : nullptr;
        // Loading and saving run through the same check, so both have to refuse with the same
        // message. The lambdas hold the filter by reference and are used up before it goes out of
        // scope at the end of the row.
        for (const auto &run : { std::function<void()>([&] { filter.LoadParams(); }),
                 std::function<void()>([&] { filter.SaveParams(); }) }) {
            try {
                run();
                // Reached only if run() returned normally. ADD_FAILURE does not end the test, so
                // the remaining calls and rows are still tried.
                ADD_FAILURE() << "no error for " << c.message;
            } catch (const EAppError &e) {
                EXPECT_EQ(e.message(), QLatin1String(c.message));
            }
        }
    }
}

TEST_F(FilterBase, OkReportsEveryFaultyDateInOneBox)
{
    struct Case {
        const char *start, *end;
        QStringList errors;
    };
    // In the third row neither 31 February nor a 13th month exists, so both dates are reported,
    // the start before the end.
    const Case cases[] = {
        { "", "", { QStringLiteral("Muutuja 'alguskuupäev' väärtustamine on kohustuslik!") } },
        { "31.02.2024", "", { QStringLiteral("Muutuja 'alguskuupäev' ei ole sobiv kuupäev!") } },
        { "31.02.2024", "1.13.2024",
            { QStringLiteral("Muutuja 'alguskuupäev' ei ole sobiv kuupäev!"),
                QStringLiteral("Muutuja 'lõpukuupäev' ei ole sobiv kuupäev!") } },
        { "01.02.2024", "", {} },
    };
    // With saving off an accepted OK stores nothing, so no row can influence the next one.
    setBoxes(prefs->cbPaevaraamat, prefs->cbPaevaraamatEraldi, false, false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        ui().clearShown();
        TfmBaasFil filter(nullptr, QStringLiteral("PAEVARAAMAT"), QString());
        bind(filter, prefs->cbPaevaraamat, prefs->cbPaevaraamatEraldi);
        filter.edP_KUUP_ALG->setText(QLatin1String(c.start));
        filter.ed_P_KUUP_LOPP->setText(QLatin1String(c.end));
        filter.btOk->click();
        if (c.errors.isEmpty()) {
            EXPECT_TRUE(shownErrors().isEmpty());
            EXPECT_EQ(filter.result(), ui::mrOk);
        } else {
            // The expected list has exactly one element, the messages joined by line breaks. Two
            // faulty dates shown in two separate boxes would give two elements and fail.
            EXPECT_EQ(shownErrors(), QStringList { c.errors.join(QLatin1Char('\n')) });
            EXPECT_NE(filter.result(), ui::mrOk);
            // The values stay as they were typed.
            EXPECT_EQ(filter.edP_KUUP_ALG->text(), QLatin1String(c.start));
        }
    }

    // The day book needs no start, but checks its creation dates.
    ui().clearShown();
    // Nothing was loaded and no start is typed, yet the one message expected below concerns the
    // creation date, 30 February.
    auto daybook = dayBook();
    daybook->edKoostAlgus->setText(QStringLiteral("30.02.2024"));
    daybook->btOk->click();
    EXPECT_EQ(shownErrors(),
        QStringList { QStringLiteral("Muutuja 'Koostamise vahemiku alguskuupäev' ei ole sobiv kuupäev!") });
    // The message of the first click would otherwise still be in the list after the second,
    // successful one.
    ui().clearShown();
    daybook->edKoostAlgus->clear();
    daybook->btOk->click();
    EXPECT_TRUE(shownErrors().isEmpty());
    EXPECT_EQ(daybook->result(), ui::mrOk);
}

TEST_F(FilterBase, PuhastaClearsTheRememberedControlsOnly)
{
    dm->UsesAssetClasses = true;
    TfmKMAruFil filter(nullptr, QStringLiteral("KM_ARUANNE"), QString());
    // The loop deduces the element type of the braced list, which works only if all elements have
    // the same type; the cast on the first one provides that.
    for (QLineEdit *edit :
        { static_cast<QLineEdit *>(filter.edP_KUUP_ALG), filter.edP_KONTO_ALG, filter.ed_P_AK_ALG,
            filter.edP_RV_ALG, filter.edP_EMTAK_KOOD_ALG, filter.edP_PVK_LOPP, filter.edP_MM_KOOD_ALG })
        edit->setText(QStringLiteral("1"));
    for (QCheckBox *box :
        { filter.cbValEraldi, filter.cbKontodEraldi, filter.cb_P_LEP_NULL, filter.cbP_PVK_NULL })
        box->setChecked(true);
    filter.SetEsitusValuuta(QStringLiteral("USD"));

    filter.btPuhasta->click();
    for (QLineEdit *edit : { static_cast<QLineEdit *>(filter.edP_KUUP_ALG), filter.edP_KONTO_ALG,
             filter.ed_P_AK_ALG, filter.edP_RV_ALG, filter.edP_EMTAK_KOOD_ALG, filter.edP_PVK_LOPP })
        EXPECT_EQ(edit->text(), QString()) << edit->objectName().toStdString();
    for (QCheckBox *box :
        { filter.cbValEraldi, filter.cbKontodEraldi, filter.cb_P_LEP_NULL, filter.cbP_PVK_NULL })
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    // The currency goes back to today's base currency and not to an empty value.
    EXPECT_EQ(filter.GetEsitusValuuta(), dm->GetBaseCurrency(Today()));
    // The sales-tax kinds are not remembered, so they are not cleared either.
    EXPECT_EQ(filter.edP_MM_KOOD_ALG->text(), QStringLiteral("1"));
}

TEST_F(FilterBase, ThePresentationCurrencyIsWrittenOnlyWhenItDiffers)
{
    // Whether the key already exists decides what is written, so the test has to start without it.
    forgetSettings();
    setBoxes(prefs->cbPaevaraamat, prefs->cbPaevaraamatEraldi, true, true);
    const QString base = dm->GetBaseCurrency(Today());
    auto first = dayBook();
    EXPECT_EQ(first->GetEsitusValuuta(), base);
    first->btOk->click();
    // The filter still shows the base currency and the key is absent, so OK leaves it absent.
    EXPECT_EQ(stored(companyFile(), QStringLiteral("PAEVARAAMAT"), QStringLiteral("ESITUS_VAL")), "<none>");

    auto second = dayBook();
    second->SetEsitusValuuta(QStringLiteral("USD"));
    second->btOk->click();
    EXPECT_EQ(stored(companyFile(), QStringLiteral("PAEVARAAMAT"), QStringLiteral("ESITUS_VAL")), "USD");
    EXPECT_EQ(dayBook()->GetEsitusValuuta(), QStringLiteral("USD"));

    // Once the key is there, the base currency is written over it.
    auto third = dayBook();
    third->SetEsitusValuuta(base);
    third->btOk->click();
    // If equality with the base alone suppressed writing, the old USD would stay in the file and
    // come back at the next load.
    EXPECT_EQ(stored(companyFile(), QStringLiteral("PAEVARAAMAT"), QStringLiteral("ESITUS_VAL")), base);
}

TEST_F(FilterBase, ALinkCarriesTheValuesToAnotherFilter)
{
    // With saving off the second filter loads nothing from the files, so the values found in it
    // must have come by the link.
    setBoxes(prefs->cbPearaamat, prefs->cbPearaamatEraldi, false, false);
    auto from = generalLedger();
    from->edP_KUUP_ALG->setText(QStringLiteral("01.05.2024"));
    from->edP_KONTO_ALG->setText(QStringLiteral("1100"));
    from->cb_P_PROJ_NULL->setChecked(true);
    QStringList lines = linkLines(*from);
    EXPECT_FALSE(lines.contains(QStringLiteral("left over")));
    EXPECT_TRUE(lines.contains(QStringLiteral("KONTO_ALG=1100")));
    EXPECT_TRUE(lines.contains(QStringLiteral("P_PROJ_NULL=true")));

    auto to = generalLedger();
    to->edP_KONTO_LOPP->setText(QStringLiteral("9999"));
    // Without its line the box has nothing to set it, and must stay unchecked although it was
    // checked in the first filter.
    lines.removeAll(QStringLiteral("P_PROJ_NULL=true"));
    to->LoadParams(&lines);
    EXPECT_EQ(to->edP_KUUP_ALG->text(), QStringLiteral("01.05.2024"));
    EXPECT_EQ(to->edP_KONTO_ALG->text(), QStringLiteral("1100"));
    EXPECT_FALSE(to->cb_P_PROJ_NULL->isChecked());
}

TEST_F(FilterBase, FindersWriteTheChosenCodeAndACancelLeavesTheEdit)
{
    QStringList asked;
    // Returning a null QString is how a chooser reports a cancel; the edit must then keep its
    // "11".
    finders::InstallChooser(1, [&](finders::TChooserCall &call) {
        asked << QStringLiteral("1:") + call.text;
        return QString();
    });
    // Hands back a key and a name that differ, "7" and "KM20 ", so the check can tell which one
    // the filter takes. It takes the name, with the trailing blank trimmed off.
    finders::InstallChooser(12, [&](finders::TChooserCall &call) {
        asked << QStringLiteral("12:") + call.text + (call.byCode ? QStringLiteral(" by code") : QString());
        call.name = QStringLiteral("KM20 ");
        return QStringLiteral("7");
    });
    finders::InstallChooser(84, [&](finders::TChooserCall &call) {
        asked << QStringLiteral("84:") + call.text;
        return QStringLiteral(" 62011 ");
    });
    TfmPeaFilVal filter(nullptr);
    filter.edP_KONTO_ALG->setText(QStringLiteral("11"));
    filter.btOtsiKontoAlg->click();
    filter.edP_KM_KOOD->setText(QStringLiteral("KM"));
    filter.btOtsiKMKood->click();
    filter.edP_EMTAK_KOOD_LOPP->setText(QStringLiteral("620"));
    filter.btOtsiEMTAK_KOOD_LOPP->click();

    // One entry for each click, in click order, shows that each button asked its own chooser and
    // passed on the text already typed.
    EXPECT_EQ(asked, (QStringList { "1:11", "12:KM by code", "84:620" }));
    EXPECT_EQ(filter.edP_KONTO_ALG->text(), QStringLiteral("11"));
    // The VAT list's key is the rate; the filter wants its code.
    EXPECT_EQ(filter.edP_KM_KOOD->text(), QStringLiteral("KM20"));
    EXPECT_EQ(filter.edP_EMTAK_KOOD_LOPP->text(), QStringLiteral("62011"));
}

} // namespace reportfilterstest
