// The notes' parameters dialog: the dates it accepts, what it carries in a
// parameter list with and without the comparison period, what it remembers,
// and clearing.

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/declarations/noteparams.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "common/shell/owncontrols.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace noteparams_test
{
namespace
{

rtl::TDateTime day(int y, int m, int d)
{
    return rtl::toDateTime(QDate(y, m, d));
}

// The dialogs are built with this type, and stored() reads it as the section of the settings file,
// so both must keep using the same value.
const QString kType = QStringLiteral("XBRL_LISA_32");

// Each test works on a dialog of its own, with the message boxes answered by a script and the
// preferences form held in prefs, so that remembering can be switched on and off.
class NoteParams : public companytest::CompanySuite<NoteParams>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("NOTEP"), .file = QStringLiteral("notep.fdb") });
        // The tests need a second currency beside the base one: with USD as the base they take
        // EUR, with any other base USD.
        commonSql(QStringLiteral("insert into VALUUTAD (VAL_KOOD, NIMI) values ('EUR', 'euro')"));
        commonSql(QStringLiteral("insert into VALUUTAD (VAL_KOOD, NIMI) values ('USD', 'dollar')"));
    }

protected:
    void opened() override
    {
        // The global is pointed at this suite's module before the currencies are loaded and any
        // form is made.
        dmTolvarMainData = dm.get();
        dm->LoadPresentationCurrencies();
        // The scripted service comes before the first form, and its failure handler turns whatever
        // it reports into a failure of the running test.
        boxes = std::make_unique<ui::ScriptedScope>();
        (*boxes)->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        prefs = std::make_unique<TfmEelistused>();
        // Remembering starts switched off and the settings file is removed, so values stored
        // earlier cannot fill the fields of a new dialog.
        prefs->cbSalvKujAru->setChecked(false);
        QFile::remove(settingsFile());
    }
    void closing() override
    {
        // The form goes before the scripted service, in the reverse order of their making.
        prefs.reset();
        boxes.reset();
        // The global is cleared only while it still points at this module; a pointer set to
        // another one is left alone.
        if (dmTolvarMainData == dm.get()) dmTolvarMainData = nullptr;
    }

    ui::ScriptedUiService &ui() { return **boxes; }
    static QString settingsFile() { return TfmEelistused::GetUserSettingsFile(); }
    // Opens the file anew on each call, so it sees what has been written to disk. The default text
    // tells a missing key from one stored empty.
    static QString stored(const QString &key)
    {
        return TUTF8IniFile(settingsFile()).ReadString(kType, key, QStringLiteral("<none>"));
    }
    // Loads before showing, as the dialog's fields must be filled when it appears. Without a list,
    // LoadParams gets null and the fields can only come from remembered values. The caller owns
    // the dialog, which has no parent.
    std::unique_ptr<TfmTytarSidusAruParams> shown(bool comparison, const QStringList *list = nullptr)
    {
        auto d = std::make_unique<TfmTytarSidusAruParams>(
            nullptr, comparison, kType, QStringLiteral("Müügitulu"));
        d->LoadParams(list);
        d->show();
        return d;
    }
    // The texts go in as they are, so a case can hold what is no date, such as 31.02.2024 or xx.
    static void setDates(
        TfmTytarSidusAruParams &d, const char *start, const char *end, const char *vpStart, const char *vpEnd)
    {
        d.edPerAlg->setText(QLatin1String(start));
        d.edPerLopp->setText(QLatin1String(end));
        d.edVPAlg->setText(QLatin1String(vpStart));
        d.edVPLopp->setText(QLatin1String(vpEnd));
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TfmEelistused> prefs;
};

TEST_F(NoteParams, OkRefusesAPeriodThatEndsBeforeItStarts)
{
    struct Case {
        const char *name;
        bool comparison;
        const char *start, *end, *vpStart, *vpEnd;
        const char *message; // nullptr: accepted
        const char *focused;
    };
    // Only an end before its start is refused: 15.03.2025 to 15.03.2025 passes as a period of one
    // day. In "comparison not asked" the comparison dates are both reversed and unreadable, yet OK
    // must accept, since they are not looked at.
    const Case cases[] = {
        { "period reversed", true, "31.12.2025", "01.01.2025", "01.01.2024", "31.12.2024",
            "Aruande perioodi lõpp on varasem kui selle algus", "edPerLopp" },
        { "comparison reversed", true, "01.01.2025", "31.12.2025", "31.12.2024", "01.01.2024",
            "Võrdlusperioodi lõpp on varasem kui selle algus", "edVPLopp" },
        { "one day each", true, "15.03.2025", "15.03.2025", "15.03.2024", "15.03.2024", nullptr, nullptr },
        { "comparison not asked", false, "01.01.2025", "31.12.2025", "31.12.2024", "xx", nullptr, nullptr },
        { "bad date", true, "01.01.2025", "31.12.2025", "31.02.2024", "31.12.2024",
            "31.02.2024 ei ole sobiv kuupäev", "edVPAlg" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of the case before would otherwise be counted with this one's.
        ui().clearShown();
        auto d = shown(c.comparison);
        setDates(*d, c.start, c.end, c.vpStart, c.vpEnd);
        d->btOk->click();
        if (!c.message) {
            EXPECT_TRUE(ui().texts().isEmpty()) << ui().texts().join('|').toStdString();
            EXPECT_EQ(d->result(), ui::mrOk);
            // A date other than zero shows that the text was really taken over at OK, not just let
            // through.
            EXPECT_NE(d->PerLopp(), 0);
            if (!c.comparison) {
                // Zero stands for no date, so the ignored comparison fields must leave nothing
                // behind.
                EXPECT_EQ(d->VPerAlgus() + d->VPerLopp(), 0);
            }
            continue;
        }
        // Comparing the whole list also proves that a refusal shows one message and no second one.
        EXPECT_EQ(ui().texts(), QStringList { QString::fromUtf8(c.message) });
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(d->result(), ui::mrOk);
        // The next line reads through this pointer, so a null must end the test here.
        ASSERT_NE(d->focusWidget(), nullptr);
        EXPECT_EQ(d->focusWidget()->objectName(), QLatin1String(c.focused));
    }
}

TEST_F(NoteParams, AListIsReadAndWrittenWithTheDialogsOwnKeysOnly)
{
    const QString base = dm->GetBaseCurrency(Today());
    ASSERT_FALSE(base.isEmpty());
    const QString other = base == QLatin1String("USD") ? QStringLiteral("EUR") : QStringLiteral("USD");
    // ARU_ID and cbVordlusPeriood are not keys of this dialog; they are in the list to show that
    // they do not come out again in SaveParams.
    const QStringList link { "edPerAlg=01.01.2025", "edPerLopp=31.12.2025", "edVPAlg=01.01.2024",
        "edVPLopp=31.12.2024", "rgYmardTapsus=2", "ESITUS_VAL=" + other, "ARU_ID=4",
        "cbVordlusPeriood=true" };

    TfmTytarSidusAruParams withVP(nullptr, true, kType, QString());
    withVP.LoadParams(&link);
    // The dates are read from the texts at acceptance, here without the dialog being shown, so
    // this must come before the getters.
    ASSERT_TRUE(withVP.AcceptUnseen());
    EXPECT_EQ(withVP.PerAlgus(), day(2025, 1, 1));
    EXPECT_EQ(withVP.PerLopp(), day(2025, 12, 31));
    EXPECT_EQ(withVP.VPerAlgus(), day(2024, 1, 1));
    EXPECT_EQ(withVP.VPerLopp(), day(2024, 12, 31));
    EXPECT_EQ(withVP.YmardTapsus(), 2);
    EXPECT_EQ(withVP.GetEsitusValuuta(), other);
    // The list starts with a foreign line to show that SaveParams replaces the content and does
    // not add to it.
    QStringList written { "ARU_ID=4" };
    withVP.SaveParams(&written, false);
    // The order counts as well: both start dates come first, then both end dates, then rounding
    // and currency.
    EXPECT_EQ(written,
        QStringList({ "edPerAlg=01.01.2025", "edVPAlg=01.01.2024", "edPerLopp=31.12.2025",
            "edVPLopp=31.12.2024", "rgYmardTapsus=2", "ESITUS_VAL=" + other }));

    // Without the comparison period its lines are neither read nor written,
    // and today's base currency is the default, so it is left out.
    TfmTytarSidusAruParams without(nullptr, false, kType, QString());
    // The dialog is not shown, so isVisible() would be false for each of its fields; isHidden()
    // tells only of those hidden on purpose.
    EXPECT_TRUE(without.edVPAlg->isHidden());
    EXPECT_TRUE(without.lblVPLopp->isHidden());
    without.LoadParams(&link);
    EXPECT_TRUE(without.edVPAlg->text().isEmpty());
    // The list has just set the other currency; going back to the base must make the ESITUS_VAL
    // line disappear below.
    without.SetEsitusValuuta(base);
    ASSERT_TRUE(without.AcceptUnseen());
    EXPECT_EQ(without.VPerAlgus() + without.VPerLopp(), 0);
    written.clear();
    without.SaveParams(&written, false);
    EXPECT_EQ(written, QStringList({ "edPerAlg=01.01.2025", "edPerLopp=31.12.2025", "rgYmardTapsus=2" }));
}

TEST_F(NoteParams, UnseenAcceptanceOfABadDateFailsAndRemembersNothing)
{
    // With remembering on, the missing value at the end can come only from the failed acceptance.
    prefs->cbSalvKujAru->setChecked(true);
    // Month 13 makes the start unreadable while the end is a good date.
    const QStringList link { "edPerAlg=01.13.2025", "edPerLopp=31.12.2025" };
    TfmTytarSidusAruParams d(nullptr, false, kType, QString());
    d.LoadParams(&link);
    EXPECT_FALSE(d.AcceptUnseen());
    EXPECT_EQ(ui().texts(), QStringList { "01.13.2025 ei ole sobiv kuupäev" });
    // The good end date is asked for, as it shows that nothing is stored when just one field
    // fails.
    EXPECT_EQ(stored(QStringLiteral("edPerLopp")), "<none>");
}

TEST_F(NoteParams, ValuesAreRememberedPerNoteTypeOnlyWhileThePreferenceIsOn)
{
    for (const bool on : { false, true }) {
        SCOPED_TRACE(on);
        // Each round starts without a file, so the second cannot pass on values left by the first.
        QFile::remove(settingsFile());
        prefs->cbSalvKujAru->setChecked(on);
        {
            // The inner block destroys the first dialog before the file is read and the second
            // dialog opened.
            auto d = shown(false);
            setDates(*d, "01.02.2025", "28.02.2025", "", "");
            d->btOk->click();
            ASSERT_EQ(d->result(), ui::mrOk);
        }
        EXPECT_EQ(stored(QStringLiteral("edPerAlg")), on ? "01.02.2025" : "<none>");
        auto again = shown(false);
        EXPECT_EQ(again->edPerLopp->text(), on ? "28.02.2025" : "");
        // Another note type has its own section, so its date stays empty even while the preference
        // is on.
        TfmTytarSidusAruParams otherNote(nullptr, false, QStringLiteral("XBRL_LISA_43"), QString());
        otherNote.LoadParams();
        EXPECT_TRUE(otherNote.edPerLopp->text().isEmpty());
    }
}

TEST_F(NoteParams, PuhastaEmptiesTheDatesAndRestoresRoundingAndCurrency)
{
    const QString base = dm->GetBaseCurrency(Today());
    auto d = shown(true);
    setDates(*d, "01.01.2025", "31.12.2025", "01.01.2024", "31.12.2024");
    // The third button and the currency other than the base are chosen first, as clearing could
    // not be told from doing nothing if the defaults were still set.
    d->rgYmardTapsus->findChildren<QRadioButton *>().at(2)->setChecked(true);
    d->SetEsitusValuuta(base == QLatin1String("USD") ? QStringLiteral("EUR") : QStringLiteral("USD"));
    d->btPuhasta->click();
    // The casts give the fields one common type, which the braced list needs.
    for (QLineEdit *edit : { static_cast<QLineEdit *>(d->edPerAlg), static_cast<QLineEdit *>(d->edPerLopp),
             static_cast<QLineEdit *>(d->edVPAlg), static_cast<QLineEdit *>(d->edVPLopp) })
        EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    EXPECT_TRUE(d->rgYmardTapsus->findChildren<QRadioButton *>().at(0)->isChecked());
    EXPECT_EQ(d->GetEsitusValuuta(), base);
}

} // namespace
} // namespace noteparams_test
