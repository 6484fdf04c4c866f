#include "tests/common/dbcore/updates/updatesfixture.h"

#include "common/dbcore/versionhistory.h"
#include "platform/report/preview.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>

namespace versionhistorytest
{

using namespace updatestest;

namespace
{

// The running program "tvprog" is at version 1.1.0.0; the database holds
// the changes of 1.1.0.0 and of 1.0.0.0, and of another program.
class VersionHistory : public UpdatesTest
{
protected:
    void SetUp() override
    {
        UpdatesTest::SetUp();
        writeFile(programPath(QStringLiteral("tvprog")), programScript({ 1, 1, 0, 0 }), true);
        addFile({ 1, QStringLiteral("tvprog"), { 1, 1, 0, 0 }, programScript({ 1, 1, 0, 0 }) });
        addFile({ 2, QStringLiteral("muu"), { 1, 0, 0, 0 }, programScript({ 1, 0, 0, 0 }) });
        addChange(
            1, { 1, 0, 0, 0 }, 1, QStringLiteral("2024-01-15T10:00:00"), QStringLiteral("Esimene versioon"));
        addChange(1, { 1, 1, 0, 0 }, 2, QStringLiteral("2024-03-02T09:30:00"),
            QStringLiteral("Rida üks\r\nrida kaks"));
        addChange(
            1, { 1, 1, 0, 0 }, 1, QStringLiteral("2024-03-02T09:30:00"), QStringLiteral("Parandatud viga"));
        addChange(2, { 1, 0, 0, 0 }, 1, QStringLiteral("2024-01-01T00:00:00"),
            QStringLiteral("Teise programmi muudatus"));
    }

    void TearDown() override
    {
        delete fmVersAjalugu;
        UpdatesTest::TearDown();
    }

    static QStringList rows(const TfmVersAjalugu &form)
    {
        QStringList texts;
        for (int row = 0; row < form.StringGrid1->rowCount(); ++row)
            texts << (form.IsHeadingRow(row) ? QStringLiteral("**") : QString()) + form.RowText(row);
        return texts;
    }
};

} // namespace

TEST_F(VersionHistory, ShowsTheChangesGroupedByVersion)
{
    auto *form = new TfmVersAjalugu(nullptr, false, true, QStringLiteral("Tolvar"));
    EXPECT_EQ(fmVersAjalugu, form);
    EXPECT_TRUE(form->cbNaitaKoikVersioonid->isChecked());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tolvar muudatuste ajalugu"));
    // Newest version first, each under a bold heading after an empty row,
    // numbered from 1; the window keeps the text's own line breaks.
    EXPECT_EQ(rows(*form),
        (QStringList { QString(), QStringLiteral("**1.1.0.0 (02.03.2024):"),
            QStringLiteral("1. Parandatud viga"), QStringLiteral("2. Rida üks\r\nrida kaks"), QString(),
            QStringLiteral("**1.0.0.0 (15.01.2024):"), QStringLiteral("1. Esimene versioon") }));
    // Rows are measured again for the width the window gets: one line of
    // text, two lines, an empty row of two pixels.
    form->resize(800, 600);
    form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->StringGrid1->columnWidth(0), form->StringGrid1->viewport()->width());
    EXPECT_EQ(form->StringGrid1->rowHeight(0), 2);
    EXPECT_EQ(form->StringGrid1->rowHeight(4), 2);
    EXPECT_GT(form->StringGrid1->rowHeight(3), form->StringGrid1->rowHeight(2));
    EXPECT_EQ(dmUpdater, nullptr);

    // Unticking the box shows only the running version's changes.
    form->cbNaitaKoikVersioonid->click();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tolvar viimased muudatused"));
    EXPECT_EQ(rows(*form),
        (QStringList { QString(), QStringLiteral("**1.1.0.0 (02.03.2024):"),
            QStringLiteral("1. Parandatud viga"), QStringLiteral("2. Rida üks\r\nrida kaks") }));
}

TEST_F(VersionHistory, ThePrintPreviewsOneLinePerChange)
{
    ShowVersionHistory(true, QString());
    ASSERT_NE(fmVersAjalugu, nullptr);
    EXPECT_TRUE(fmVersAjalugu->isVisible());
    EXPECT_EQ(fmVersAjalugu->windowTitle(), QStringLiteral("tvprog viimased muudatused"));
    ASSERT_TRUE(fmVersAjalugu->btPrint->isEnabled());

    // The preview, saved as text to read what it shows.
    const QString saved = dir.filePath(QStringLiteral("ajalugu.txt"));
    QString previewTitle;
    bool maximized = false;
    (*boxes)->answerModal([&](QDialog &d) {
        previewTitle = d.windowTitle();
        maximized = d.windowState() & Qt::WindowMaximized;
        EXPECT_TRUE(static_cast<report::PreviewWindow &>(d).Save());
        d.accept();
    });
    (*boxes)->answerFile(saved);
    fmVersAjalugu->btPrint->click();
    EXPECT_EQ(previewTitle, QStringLiteral("tvprog viimased muudatused"));
    EXPECT_TRUE(maximized);
    QStringList lines;
    for (const QString &line : QString::fromUtf8(testsupport::readAll(saved)).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) lines << line.simplified();
    EXPECT_EQ(lines,
        (QStringList { QStringLiteral("Leht 1 tvprog viimased muudatused"),
            QStringLiteral("1.1.0.0 (02.03.2024)"), QStringLiteral("Parandatud viga"),
            QStringLiteral("Rida üks rida kaks") }));
    EXPECT_FALSE(fmVersAjalugu->isVisible());
    EXPECT_EQ(dmUpdater, nullptr);

    // Asking for the whole history of the open window ticks the box and reloads.
    ShowVersionHistory(false, QString());
    EXPECT_TRUE(fmVersAjalugu->cbNaitaKoikVersioonid->isChecked());
    EXPECT_EQ(fmVersAjalugu->StringGrid1->rowCount(), 7);

    // With nothing to print there is no preview.
    (*boxes)->clearShown();
    updateEnvironment().ProgramName = QStringLiteral("ilma");
    fmVersAjalugu->btPrint->click();
    EXPECT_TRUE((*boxes)->shown().empty());
}

TEST_F(VersionHistory, NothingToShow)
{
    updateEnvironment().ProgramName = QStringLiteral("ilma");
    // After an update: nothing at all.
    ShowVersionHistory(true, QString());
    EXPECT_EQ(fmVersAjalugu, nullptr);
    EXPECT_TRUE((*boxes)->shown().empty());
    // From the about box: the user is told.
    ShowVersionHistory(false, QString());
    EXPECT_EQ(fmVersAjalugu, nullptr);
    EXPECT_EQ((*boxes)->texts(), QStringList { QStringLiteral("Pole midagi näidata") });
}

TEST_F(VersionHistory, UpdateDoneShowsTheLatestChangesOnce)
{
    updateEnvironment().Arguments = QStringList { QStringLiteral("update_done") };
    EXPECT_FALSE(CheckForUpdates(true, true));
    ASSERT_NE(fmVersAjalugu, nullptr);
    EXPECT_TRUE(fmVersAjalugu->isVisible());
    EXPECT_FALSE(fmVersAjalugu->cbNaitaKoikVersioonid->isChecked());
    EXPECT_EQ(fmVersAjalugu->StringGrid1->rowCount(), 4);
    EXPECT_TRUE(starts.empty());

    // Closed, the window frees itself.
    fmVersAjalugu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fmVersAjalugu, nullptr);
}

} // namespace versionhistorytest
