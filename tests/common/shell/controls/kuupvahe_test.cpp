#include "common/shell/kuupvahe.h"

#include "common/shell/datekeywords.h"
#include "common/shell/inifiles.h"
#include "common/shell/owncontrols.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include "common/shell/smalldialogs.h"
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

// Settings in a folder of the test's own, a fixed today and the default
// date format.
class Period : public testing::Test
{
protected:
    void SetUp() override
    {
        rtl::formatSettings() = rtl::FormatSettings();
        SetExeDir(m_dir.path());
    }
    void TearDown() override { SetExeDir(QString()); }

    rtl::TDateTime day(int y, int m, int d) { return rtl::toDateTime(QDate(y, m, d)); }

    testsupport::TempDir m_dir;
    rtl::FormatSettingsGuard m_format;
    TodayOverride m_today { QDate(2024, 5, 15) };
};

} // namespace

TEST_F(Period, DatesAreRememberedOnlyWhileTheSaveBoxIsChecked)
{
    QCheckBox save;
    save.setChecked(true);
    {
        TfmBaasKuupVahe dlg(
            nullptr, QVariant(), 3, &save, QStringLiteral("KUUPVAHE"), QStringLiteral("01.01.2024"));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Kuupäevavahemik"));
        EXPECT_EQ(dlg.FTag, 3);
        EXPECT_EQ(dlg.edAlgusKuupaev->text(), QStringLiteral("01.01.2024"));
        dlg.edAlgusKuupaev->setText(QStringLiteral("02.03.2024"));
        dlg.edLopuKuupaev->setText(QStringLiteral("31.03.2024"));
        dlg.BitBtn1->click();
        EXPECT_EQ(dlg.result(), ui::mrOk);
        EXPECT_EQ(dlg.GetStartDate(), day(2024, 3, 2));
        EXPECT_EQ(dlg.GetEndDateSql(), QStringLiteral(" '31.03.2024' "));
    }
    {
        TfmBaasKuupVahe dlg(
            nullptr, QVariant(), 0, &save, QStringLiteral("KUUPVAHE"), QStringLiteral("01.01.2024"));
        EXPECT_EQ(dlg.edAlgusKuupaev->text(), QStringLiteral("02.03.2024"));
        EXPECT_EQ(dlg.edLopuKuupaev->text(), QStringLiteral("31.03.2024"));
    }
    save.setChecked(false);
    {
        TfmBaasKuupVahe dlg(
            nullptr, QVariant(), 0, &save, QStringLiteral("KUUPVAHE"), QStringLiteral("01.01.2024"));
        EXPECT_EQ(dlg.edAlgusKuupaev->text(), QStringLiteral("01.01.2024"));
        EXPECT_EQ(dlg.edLopuKuupaev->text(), QString());
        dlg.edLopuKuupaev->setText(QStringLiteral("30.04.2024"));
        dlg.BitBtn1->click();
    }
    {
        // Without a save box nothing is loaded or saved.
        TfmBaasKuupVahe dlg(nullptr, QVariant(), 0, nullptr, QStringLiteral("KUUPVAHE"), QString());
        EXPECT_EQ(dlg.edAlgusKuupaev->text(), QString());
        EXPECT_EQ(dlg.GetStartDate(), 0);
        EXPECT_EQ(dlg.GetStartDateSql(), QStringLiteral(" NULL "));
        dlg.SetStartDate(day(2024, 2, 29));
        EXPECT_EQ(dlg.edAlgusKuupaev->text(), QStringLiteral("29.02.2024"));
        dlg.SetStartDate(0);
        EXPECT_EQ(dlg.edAlgusKuupaev->text(), QString());
        dlg.SetLopuKuupaev(day(2024, 2, 29));
        EXPECT_EQ(dlg.edLopuKuupaev->text(), QStringLiteral("29.02.2024"));
        EXPECT_EQ(dlg.GetEndDate(), day(2024, 2, 29));
        dlg.SetLopuKuupaev(0);
        EXPECT_EQ(dlg.edLopuKuupaev->text(), QString());
    }
    save.setChecked(true);
    TfmBaasKuupVahe dlg(nullptr, QVariant(), 0, &save, QStringLiteral("KUUPVAHE"), QString());
    EXPECT_EQ(dlg.edLopuKuupaev->text(), QStringLiteral("31.03.2024"));
}

TEST_F(Period, KeywordsAndMonthNamesAreDates)
{
    TfmBaasKuupVahe dlg(nullptr);
    dlg.edAlgusKuupaev->setText(QStringLiteral("tana"));
    dlg.edAlgusKuupaevExit(dlg.edAlgusKuupaev); // a keyword survives the filter
    EXPECT_EQ(dlg.edAlgusKuupaev->text(), QStringLiteral("tana"));
    EXPECT_EQ(dlg.GetStartDate(), day(2024, 5, 15));

    dlg.edLopuKuupaev->setText(QStringLiteral("5/6/2024x"));
    dlg.edAlgusKuupaevExit(dlg.edLopuKuupaev);
    EXPECT_EQ(dlg.edLopuKuupaev->text(), QStringLiteral("5.6.2024"));
    EXPECT_EQ(dlg.GetEndDate(), day(2024, 6, 5));

    // The separators of the preferences decide what is kept.
    const TextGetter previous = SetDateSeparatorsGetter([] { return QStringLiteral("."); });
    dlg.edLopuKuupaev->setText(QStringLiteral("5/6/2024"));
    dlg.edAlgusKuupaevExit(dlg.edLopuKuupaev);
    EXPECT_EQ(dlg.edLopuKuupaev->text(), QStringLiteral("562024"));
    SetDateSeparatorsGetter(previous);
}

TEST_F(Period, BadDateKeepsTheDialogOpen)
{
    ui::ScriptedScope boxes;
    TfmBaasKuupVahe dlg(nullptr);
    dlg.edAlgusKuupaev->setText(QStringLiteral("32.13.2024"));
    dlg.edLopuKuupaev->setText(QStringLiteral("eile"));
    dlg.BitBtn1->click();
    EXPECT_EQ(dlg.result(), ui::mrNone);
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Muutuja 'alguskuupäev' ei ole sobiv kuupäev!"));
}

TEST_F(Period, ButtonOpensTheCalendarForTheEdit)
{
    ui::ScriptedScope boxes;
    TfmBaasKuupVahe dlg(nullptr);
    dlg.edAlgusKuupaev->setText(QStringLiteral("10.02.2024"));
    boxes->answerModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Kalender"));
        int key = Qt::Key_PageDown;
        auto *cal = dynamic_cast<TdlgCalendar *>(&d);
        ASSERT_TRUE(cal);
        cal->FormKeyDown(&d, key, Qt::NoModifier);
        d.accept();
    });
    dlg.edAlgusKuupaev->ClickButton();
    EXPECT_EQ(dlg.edAlgusKuupaev->text(), QStringLiteral("10.03.2024"));
}

TEST_F(Period, AskPeriodChecksWhatIsRequired)
{
    ui::ScriptedScope boxes;
    struct Case {
        const char *start, *end;
        bool startRequired, endRequired;
        const char *message; // empty: accepted
    };
    const Case cases[] = {
        { "", "", false, false, "" },
        { "", "", true, false, "Alguskuupäev vajalik" },
        { "1.1.2024", "", false, true, "Lõpukuupäev vajalik" },
        { "kolmapäev", "", false, false, "'kolmapäev' ei ole sobiv alguskuupäev" },
        { "1.1.2024", "31.02.2024", false, false, "'31.02.2024' ei ole sobiv lõpukuupäev" },
        { "EELM_KUU_ALGUS", "eelm_kuu_lopp", true, true, "" },
    };
    for (const Case &c : cases) {
        boxes->clearShown();
        const QString message = QString::fromUtf8(c.message);
        boxes->answerModal([&](QDialog &d) {
            auto &dlg = dynamic_cast<TfmAskPeriood &>(d);
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Kande periood"));
            EXPECT_EQ(dlg.lblKuup1Title->text(), QStringLiteral("Alates kuupäevast:"));
            EXPECT_EQ(dlg.lblKuup2Title->text(), QStringLiteral("Kuni"));
            dlg.edKuup->setText(QString::fromUtf8(c.start));
            dlg.edKuup2->setText(QString::fromUtf8(c.end));
            dlg.BitBtn1->click();
            if (dlg.result() != ui::mrOk) dlg.reject();
        });
        if (!message.isEmpty()) boxes->answer(ui::mrOk);
        rtl::TDateTime start = day(2000, 1, 1), end = day(2000, 1, 2);
        const bool ok = AskPeriod(QStringLiteral("Kande periood"), QString(), QStringLiteral("Kuni"), start,
            end, c.startRequired, c.endRequired);
        EXPECT_EQ(ok, message.isEmpty()) << c.start << " " << c.end;
        if (!message.isEmpty()) {
            ASSERT_FALSE(boxes->messages().empty());
            EXPECT_EQ(boxes->messages().front().text, message);
            EXPECT_EQ(start, day(2000, 1, 1));
        }
        if (ok && QString::fromUtf8(c.start).isEmpty()) {
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, 0);
        }
        if (ok && QString::fromUtf8(c.start).startsWith(QLatin1Char('E'))) {
            EXPECT_EQ(start, day(2024, 4, 1));
            EXPECT_EQ(end, day(2024, 4, 30));
        }
    }

    // Dates given are shown in the edits.
    boxes->answerModal([](QDialog &d) {
        auto &dlg = dynamic_cast<TfmAskPeriood &>(d);
        EXPECT_EQ(dlg.edKuup->text(), QStringLiteral("01.02.2024"));
        EXPECT_EQ(dlg.edKuup2->text(), QString());
        dlg.reject();
    });
    rtl::TDateTime start = day(2024, 2, 1), end = 0;
    EXPECT_FALSE(AskPeriod(QString(), QString(), QString(), start, end, false, false));
}
