/*
 * Drives TfmKujuAruParams through its widgets and public methods and checks date validation, the
 * exchange with "key=value" lists, the remembered settings and the enabling of fields. opened()
 * prepares what the dialog works with: the company module, a preferences window, a finder module
 * and a scripted box service that records messages for comparison; closing() takes it all down. A
 * dialog comes either from shown(), loaded and visible, or is built bare and fed a list, as a link
 * does it. The preferences and the company's ini file are shared by all dialogs of a test, so a
 * value written by one dialog can be read by the next.
 */
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/reportfilters/arumem.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datekeywords.h"
#include "common/shell/inifiles.h"
#include "common/shell/owncontrols.h"
#include "common/statements/kujuaruparams.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace kujuaruparamstest
{
namespace
{

// A TDateTime counts in days, so plain arithmetic on a result moves whole days: day(2024, 12, 31)
// - 1 is 30.12.2024, which one of the date cases relies on.
rtl::TDateTime day(int y, int m, int d)
{
    return rtl::toDateTime(QDate(y, m, d));
}

} // namespace

// What the designed-statement command has around the dialog: the open
// company with its presentation currencies, the preferences window, the
// finder and the scripted boxes.
class StatementParams : public companytest::CompanySuite<StatementParams>
{
public:
    static void makeCompanies()
    {
        // The tests select USD, by SetEsitusValuuta and by the ESITUS_VAL key, and expect it back,
        // so its row must stay among the currencies that opened() loads.
        addCompany({ .code = QStringLiteral("KAP"), .file = QStringLiteral("kap.fdb") });
        commonSql(QStringLiteral("insert into VALUUTAD (VAL_KOOD, NIMI) values ('EUR', 'euro')"));
        commonSql(QStringLiteral("insert into VALUUTAD (VAL_KOOD, NIMI) values ('USD', 'dollar')"));
    }

protected:
    void opened() override
    {
        // The dialogs are constructed without a data module, so this global is set before any of
        // them exists; the finder gets the same module by reference.
        dmTolvarMainData = dm.get();
        dm->LoadPresentationCurrencies();
        // What the box service reports as a failure becomes a failure of the running test, with
        // its text, instead of passing unnoticed.
        boxes = std::make_unique<ui::ScriptedScope>();
        (*boxes)->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        prefs = std::make_unique<TfmEelistused>();
        prefs->cbAruFirmaEraldi->setChecked(true);
        // Remembering is off by default, so a test that needs the ini file has to switch it on
        // itself.
        prefs->cbSalvKujAru->setChecked(false);
        finder = std::make_unique<TdmOtsija>(*dm);
        QFile::remove(settingsFile());
    }
    void closing() override
    {
        // Installed choosers may hold references to locals of the test that has just ended, so
        // they go first, before the finder and the windows.
        finders::ClearChoosers();
        finder.reset();
        prefs.reset();
        boxes.reset();
        // Cleared only if it still points at this suite's module; a pointer that someone else has
        // set is left alone.
        if (dmTolvarMainData == dm.get()) dmTolvarMainData = nullptr;
    }

    ui::ScriptedUiService &ui() { return **boxes; }
    QString settingsFile() const { return GetCompanyIniFileName(dm->CompanyCode); }
    QString stored(const QString &key) const
    {
        return TUTF8IniFile(settingsFile())
            .ReadString(QStringLiteral("KUJUARU"), key, QStringLiteral("<none>"));
    }

    // A dialog on the screen, loaded as the command loads it.
    std::unique_ptr<TfmKujuAruParams> shown(const QStringList *list = nullptr)
    {
        auto dialog = std::make_unique<TfmKujuAruParams>(nullptr, QStringLiteral("Bilanss"));
        // Without a list the remembered values are loaded, provided the preference is on; a given
        // list is used in either case.
        dialog->LoadParams(list);
        dialog->show();
        return dialog;
    }
    // Puts the text in as typed, without any check, so that cases can enter "xx" or 31.02.2024.
    // Comparison dates that are left out clear their fields.
    static void setDates(TfmKujuAruParams &d, const char *start, const char *end, const char *vpStart = "",
        const char *vpEnd = "")
    {
        d.edPerAlg->setText(QLatin1String(start));
        d.edPerLopp->setText(QLatin1String(end));
        d.edVPAlg->setText(QLatin1String(vpStart));
        d.edVPLopp->setText(QLatin1String(vpEnd));
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TfmEelistused> prefs;
    std::unique_ptr<TdmOtsija> finder;
};

// Each case fills a fresh dialog, clicks OK and expects either a closed dialog with mrOk and no
// message, or exactly the given message and a dialog that stays open with its text intact.
TEST_F(StatementParams, OkChecksTheDatesAndAFaultKeepsTheDialogOpen)
{
    struct Case {
        const char *name;
        const char *start, *end, *vpStart, *vpEnd;
        bool comparison;
        // 0 leaves that end of the validity open. With only validFrom set the message names just
        // the first day; with both set it names the two days.
        double validFrom, validUntil;
        const char *message; // nullptr: accepted
    };
    const double jan2024 = day(2024, 1, 1), dec2024 = day(2024, 12, 31);
    // The comparison dates matter only when the comparison is computed: 31.03.2023 to 01.03.2023
    // is refused with the box checked and accepted without it, and the same goes for "xx". The
    // validity is then applied unevenly: a comparison start of 01.01.2023 is refused when the
    // statement is valid from 01.01.2024, but a comparison end of 31.12.2025 passes although the
    // validity ends on 31.12.2024.
    const Case cases[] = {
        { "period reversed", "31.03.2024", "01.03.2024", "", "", false, 0, 0,
            "Aruande perioodi lõpp on varasem kui selle algus" },
        { "comparison reversed", "01.03.2024", "31.03.2024", "31.03.2023", "01.03.2023", true, 0, 0,
            "Võrdlusperioodi lõpp on varasem kui selle algus" },
        { "comparison reversed but not computed", "01.03.2024", "31.03.2024", "31.03.2023", "01.03.2023",
            false, 0, 0, nullptr },
        { "one day", "15.03.2024", "15.03.2024", "15.03.2023", "15.03.2023", true, 0, 0, nullptr },
        { "bad start", "31.02.2024", "31.03.2024", "", "", false, 0, 0, "31.02.2024 ei ole sobiv kuupäev" },
        { "bad comparison not computed", "01.03.2024", "31.03.2024", "xx", "", false, 0, 0, nullptr },
        { "bad comparison computed", "01.03.2024", "31.03.2024", "01.03.2023", "xx", true, 0, 0,
            "xx ei ole sobiv kuupäev" },
        { "starts on the first valid day", "01.01.2024", "31.12.2024", "", "", false, jan2024, 0, nullptr },
        { "comparison before the valid start", "01.01.2024", "31.12.2024", "01.01.2023", "31.12.2023", true,
            jan2024, 0, "Valitud aruanne on kehtiv alates 01.01.2024" },
        { "ends on the last valid day, comparison end not compared", "01.01.2024", "31.12.2024", "01.01.2025",
            "31.12.2025", true, 0, dec2024, nullptr },
        { "ends after the valid end", "01.01.2024", "31.12.2024", "", "", false, jan2024, dec2024 - 1,
            "Valitud aruanne on kehtiv alates 01.01.2024 kuni 30.12.2024" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One box service serves the whole loop, so the message of the previous case would
        // otherwise be counted in this one.
        ui().clearShown();
        auto d = shown();
        // Execute() is not called here, so the validity it would take as arguments is set
        // directly.
        d->KehtivAlates = c.validFrom;
        d->KehtivKuni = c.validUntil;
        setDates(*d, c.start, c.end, c.vpStart, c.vpEnd);
        d->cbVordlusPeriood->setChecked(c.comparison);
        d->btOk->click();
        if (!c.message) {
            EXPECT_TRUE(ui().texts().isEmpty()) << ui().texts().join('|').toStdString();
            EXPECT_EQ(d->result(), ui::mrOk);
            EXPECT_FALSE(d->isVisible());
            continue;
        }
        // Comparing the whole list also proves that a fault gives one message and not a second one
        // after it.
        EXPECT_EQ(ui().texts(), QStringList { QString::fromUtf8(c.message) });
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(d->result(), ui::mrOk);
        // Nothing typed is lost.
        EXPECT_EQ(d->edPerAlg->text(), QLatin1String(c.start));
        EXPECT_EQ(d->edVPLopp->text(), QLatin1String(c.vpEnd));
    }
}

TEST_F(StatementParams, ALinkWithoutDialogIsCheckedTooAndNeverRemembered)
{
    prefs->cbSalvKujAru->setChecked(true);
    const QStringList reversed { "edPerAlg=30.06.2024", "edPerLopp=01.06.2024", "OMA_YLD=1" };
    TfmKujuAruParams refused(nullptr, QString());
    refused.LoadParams(&reversed);
    EXPECT_FALSE(refused.AcceptUnseen());
    EXPECT_EQ(ui().texts(), QStringList { "Aruande perioodi lõpp on varasem kui selle algus" });

    // Keys are mostly the names of controls, but OBJKL_KOOD_ALG belongs to edP_OBJKL_KOOD_ALG, and
    // rgYmardTapsus carries the index of a radio button. The blanks in " L1 " are there to show
    // that Values() returns the code trimmed.
    const QStringList link { "edPerAlg=01.06.2024", "edPerLopp=30.06.2024", "cbVordlusPeriood=true",
        "edVPAlg=01.06.2023", "edVPLopp=30.06.2023", "cbValuuta=true", "rgYmardTapsus=2", "edLepAlg= L1 ",
        "edLepLopp=L9", "cb_P_PROJ_NULL=true", "OBJKL_KOOD_ALG=OB1", "OBJKL_KOOD_NULL=false",
        "ESITUS_VAL=USD", "KURSIPAEV=2", "ARU_ID=12" };
    TfmKujuAruParams d(nullptr, QString());
    d.KehtivAlates = day(2030, 1, 1); // what a link brings is not held to a chooser's validity
    d.LoadParams(&link);
    ASSERT_TRUE(d.AcceptUnseen());
    const TKujuAruParamValues v = d.Values();
    EXPECT_EQ(v.PerAlg, day(2024, 6, 1));
    EXPECT_EQ(v.PerLopp, day(2024, 6, 30));
    EXPECT_EQ(v.VPAlg, day(2023, 6, 1));
    EXPECT_EQ(v.VPLopp, day(2023, 6, 30));
    EXPECT_TRUE(v.ArvutaVP);
    EXPECT_TRUE(v.NaitaValuutad);
    // cbVPDet is not in the link, and a key that is absent reads as unchecked or empty; LepNull
    // and ObjKlLopp below rest on the same rule.
    EXPECT_FALSE(v.NaitaVPDet);
    EXPECT_EQ(v.YmardTapsus, 2);
    EXPECT_EQ(v.LepAlg, "L1");
    EXPECT_EQ(v.LepLopp, "L9");
    EXPECT_FALSE(v.LepNull);
    EXPECT_TRUE(v.ProjNull);
    EXPECT_EQ(v.ObjKlAlg, "OB1");
    EXPECT_EQ(v.ObjKlLopp, "");
    EXPECT_EQ(v.EsitusValuuta, "USD");
    EXPECT_EQ(v.KursiPaev, 2);
    // The loaded boxes set what may be edited.
    EXPECT_TRUE(d.edVPAlg->isEnabled());
    // cb_P_PROJ_NULL came in through the list, without a click, and still has to lock the fields
    // and finder buttons of its own range while edLepAlg stays open.
    EXPECT_FALSE(d.edProjAlg->isEnabled());
    EXPECT_FALSE(d.btOtsiProjLopp->isEnabled());
    EXPECT_TRUE(d.edLepAlg->isEnabled());
    EXPECT_EQ(stored(QStringLiteral("edPerAlg")), "<none>");
}

TEST_F(StatementParams, TheListCarriesTheControlKeysAndMergeKeepsTheOtherLines)
{
    auto d = shown();
    setDates(*d, "01.01.2024", "31.12.2024", "01.01.2023", "31.12.2023");
    d->cbVordlusPeriood->setChecked(true);
    d->cbVPDet->setChecked(true);
    d->edP_OBJKL_KOOD_LOPP->setText(QStringLiteral("OB9"));
    d->cbP_OBJKL_KOOD_NULL->setChecked(true);
    d->rgYmardTapsus->findChildren<QRadioButton *>().at(1)->setChecked(true);
    d->SetEsitusValuuta(QStringLiteral("USD"));
    // The hidden field holds 5 while the list below says ARU_ID=7. The 7 must survive the merge,
    // and the field's own name must not turn up as a key.
    d->edARU_ID_Hidden->setText(QStringLiteral("5"));

    // With true as the second argument lines foreign to the dialog are kept, while the dialog's
    // own values are written: rgYmardTapsus=1 is the index of the button checked above.
    QStringList lines { "OMA_YLD=1", "ARU_ID=7", "rgYmardTapsus=0" };
    d->SaveParams(&lines, true);
    for (const char *line : { "OMA_YLD=1", "ARU_ID=7", "edPerAlg=01.01.2024", "edPerLopp=31.12.2024",
             "edVPAlg=01.01.2023", "edVPLopp=31.12.2023", "cbVordlusPeriood=true", "cbVPDet=true",
             "cbValuuta=false", "rgYmardTapsus=1", "OBJKL_KOOD_LOPP=OB9", "OBJKL_KOOD_NULL=true",
             "ESITUS_VAL=USD", "KURSIPAEV=0" })
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line << " in " << lines.join('|').toStdString();
    EXPECT_FALSE(lines.join('|').contains(QStringLiteral("ARU_ID_Hidden")));

    // With false the list is emptied of what it held, so OMA_YLD=1 disappears and only the
    // dialog's lines remain.
    QStringList fresh { "OMA_YLD=1" };
    d->SaveParams(&fresh, false);
    EXPECT_FALSE(fresh.contains(QStringLiteral("OMA_YLD=1")));
    EXPECT_TRUE(fresh.contains(QStringLiteral("rgYmardTapsus=1")));

    // What one dialog wrote, another reads back, relative dates as their day.
    fresh.replaceInStrings(QStringLiteral("edPerLopp=31.12.2024"), QStringLiteral("edPerLopp=TANA"));
    // The override has to stand before LoadParams() runs, since loading turns TANA into a date:
    // the field then reads 14.02.2025.
    TodayOverride today(QDate(2025, 2, 14));
    TfmKujuAruParams other(nullptr, QString());
    other.LoadParams(&fresh);
    EXPECT_EQ(other.edPerAlg->text(), "01.01.2024");
    EXPECT_EQ(other.edPerLopp->text(), "14.02.2025");
    EXPECT_TRUE(other.cbVPDet->isChecked());
    EXPECT_TRUE(other.cbVPDet->isEnabled());
    EXPECT_FALSE(other.edP_OBJKL_KOOD_LOPP->isEnabled());
    EXPECT_EQ(other.GetEsitusValuuta(), "USD");
}

TEST_F(StatementParams, TheConditionsAreRememberedOnlyWhileThePreferenceIsOn)
{
    for (const bool on : { false, true }) {
        SCOPED_TRACE(on);
        // opened() removes the file only once, before the loop, so each pass has to start without
        // it for the check of its existence to mean anything.
        QFile::remove(settingsFile());
        prefs->cbSalvKujAru->setChecked(on);
        {
            // This dialog is destroyed before the file is read, so the next one can get its values
            // only from the file.
            auto d = shown();
            setDates(*d, "01.02.2024", "29.02.2024");
            d->edProjAlg->setText(QStringLiteral("P1"));
            d->btOk->click();
            ASSERT_EQ(d->result(), ui::mrOk);
        }
        EXPECT_EQ(QFile::exists(settingsFile()), on);
        EXPECT_EQ(stored(QStringLiteral("edPerAlg")), on ? "01.02.2024" : "<none>");
        EXPECT_EQ(stored(QStringLiteral("edProjAlg")), on ? "P1" : "<none>");
        auto again = shown();
        EXPECT_EQ(again->edPerLopp->text(), on ? "29.02.2024" : "");
        // A list is used whatever the preference says.
        const QStringList link { "edPerAlg=01.05.2024" };
        again->LoadParams(&link);
        EXPECT_EQ(again->edPerAlg->text(), "01.05.2024");
        // Loading a list replaces the earlier contents: P1, read from the file when the preference
        // is on, is cleared because the list has no edProjAlg.
        EXPECT_EQ(again->edProjAlg->text(), "");
    }
}

TEST_F(StatementParams, PuhastaAndTheBoxesSetWhatMayBeEdited)
{
    auto d = shown();
    EXPECT_EQ(d->windowTitle(), "Bilanss");
    EXPECT_EQ(TfmKujuAruParams(nullptr, QString()).windowTitle(), "Aruande parameetrid");
    // The expected currency is asked from the company for today rather than written out, so the
    // test does not depend on which one it is.
    const QString base = dm->GetBaseCurrency(Today());
    EXPECT_EQ(d->GetEsitusValuuta(), base);
    EXPECT_EQ(d->cbEsitusValuuta->currentText(), base); // shown before the box is opened
    // Nothing of the comparison period until it is asked for.
    EXPECT_FALSE(d->edVPAlg->isEnabled());
    EXPECT_FALSE(d->cbVPDet->isEnabled());
    d->cbVordlusPeriood->click();
    EXPECT_TRUE(d->edVPLopp->isEnabled());
    EXPECT_TRUE(d->cbVPDet->isEnabled());
    d->cb_P_LEP_NULL->click();
    for (QWidget *w :
        std::initializer_list<QWidget *> { d->edLepAlg, d->edLepLopp, d->btOtsiLepAlg, d->btOtsiLepLopp })
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(d->edProjAlg->isEnabled());

    setDates(*d, "01.01.2024", "31.01.2024", "01.01.2023", "31.01.2023");
    d->edLepAlg->setText(QStringLiteral("L1"));
    d->rgYmardTapsus->findChildren<QRadioButton *>().at(2)->setChecked(true);
    d->SetEsitusValuuta(QStringLiteral("USD"));
    // Clearing must also undo what the boxes locked. cb_P_LEP_NULL was checked above, so edLepAlg
    // becomes editable again only if that box is reset and the enabling is worked out anew.
    d->btPuhasta->click();
    for (QLineEdit *e :
        { static_cast<QLineEdit *>(d->edPerAlg), static_cast<QLineEdit *>(d->edVPLopp), d->edLepAlg })
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    EXPECT_FALSE(d->cbVordlusPeriood->isChecked());
    EXPECT_FALSE(d->edVPAlg->isEnabled());
    EXPECT_TRUE(d->edLepAlg->isEnabled());
    EXPECT_TRUE(d->rgYmardTapsus->findChildren<QRadioButton *>().at(0)->isChecked());
    EXPECT_EQ(d->GetEsitusValuuta(), base);
    EXPECT_EQ(d->cbEsitusValuuta->currentText(), base);

    // While a parameter set is edited, neither the button nor Enter closes.
    d->frAruParamsMem1->SetEditMode(true);
    EXPECT_FALSE(d->btOk->isEnabled());
    // Called directly in place of Enter: a disabled button stops a click but not accept(), so the
    // dialog needs a check of its own there.
    d->accept();
    EXPECT_TRUE(d->isVisible());
    d->frAruParamsMem1->SetEditMode(false);
    EXPECT_TRUE(d->btOk->isEnabled());

    // Room to spare on the smallest screen the programs are used on.
    d->adjustSize();
    EXPECT_LE(d->width(), 1366);
    EXPECT_LE(d->height(), 700);
}

TEST_F(StatementParams, FindersReplaceTheTextWithTheChosenCode)
{
    QStringList asked;
    for (const int kind : { 6, 7, 82 })
        finders::InstallChooser(kind, [&asked, kind](finders::TChooserCall &call) {
            asked << QString::number(kind) + QLatin1Char(':') + call.text;
            return call.text == QLatin1String("none") ? QString() : QStringLiteral(" C%1 ").arg(kind);
        });
    auto d = shown();
    d->edLepAlg->setText(QStringLiteral("L"));
    d->btOtsiLepAlg->click();
    d->edProjLopp->setText(QStringLiteral("none"));
    d->btOtsiProjLopp->click();
    d->btOtsiOBJKL_KOOD_ALG->click();
    EXPECT_EQ(asked, (QStringList { "6:L", "7:none", "82:" }));
    EXPECT_EQ(d->edLepAlg->text(), "C6");
    EXPECT_EQ(d->edProjLopp->text(), "none");
    EXPECT_EQ(d->edP_OBJKL_KOOD_ALG->text(), "C82");
}

TEST_F(StatementParams, ExecuteShowsTheDialogForTheStatementsValidity)
{
    // The handler is queued first and runs inside Execute(). Its first OK is refused, as
    // 01.01.2023 lies before 01.07.2023, and the dialog must stay open for the second try.
    ui().answerModal([](QDialog &dialog) {
        auto &d = static_cast<TfmKujuAruParams &>(dialog);
        d.edPerAlg->setText(QStringLiteral("01.01.2023"));
        d.edPerLopp->setText(QStringLiteral("31.12.2023"));
        d.btOk->click(); // before the statement's first valid day
        EXPECT_TRUE(d.isVisible());
        d.edPerAlg->setText(QStringLiteral("01.07.2023"));
        d.btOk->click();
    });
    auto d = std::make_unique<TfmKujuAruParams>(nullptr, QStringLiteral("Kasumiaruanne"));
    d->LoadParams();
    EXPECT_TRUE(d->Execute(day(2023, 7, 1), 0));
    EXPECT_EQ(d->PerAlg(), day(2023, 7, 1));
    EXPECT_EQ(d->PerLopp(), day(2023, 12, 31));
    EXPECT_EQ(ui().texts(), QStringList { "Valitud aruanne on kehtiv alates 01.07.2023" });

    // The same dialog is run again, with no validity and its accepted dates still in place, so
    // false can come only from the cancel.
    ui().answerModal(ui::mrCancel);
    EXPECT_FALSE(d->Execute(0, 0));
}

TEST_F(StatementParams, APeriodFromTheMenuFillsThePeriodAndItsComparisonPeriod)
{
    TodayOverride today(QDate(2025, 2, 14));
    auto d = shown();
    // "Jooksev" "kuu" chosen on the period's end.
    d->frAruParamsMem1->SetRelativePeriod(d->edPerLopp, FindRelativeDateKeyword(QStringLiteral("KUU_ALGUS")));
    // Only the end field was passed, yet both ends are filled with the whole current month. The
    // comparison period is the month before at its own length, 31 days against 28.
    EXPECT_EQ(d->edPerAlg->text(), "01.02.2025");
    EXPECT_EQ(d->edPerLopp->text(), "28.02.2025");
    EXPECT_EQ(d->edVPAlg->text(), "01.01.2025");
    EXPECT_EQ(d->edVPLopp->text(), "31.01.2025");
    // Ranges are no periods.
    EXPECT_EQ(d->frAruParamsMem1->FindPairedDateEdit(d->edLepAlg, false), nullptr);
}

} // namespace kujuaruparamstest
