// Amblet's main window as the program's other windows use it, offscreen and
// without a company: the openers of asset cards and acts give the reader's
// flag to every window they make and find a window again by its act or
// asset, the change notifications reach the lists only when they should,
// and a link is only shown.

#include "platform/ui/scripteduiservice.h"
#include "programs/amblet/mainwin/fmainpv.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace ambletmainwin
{

class MainWindowServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
        main = std::make_unique<TfmMainPV>();
        for (int kind = 1; kind <= 4; ++kind)
            TfmMainPV::InstallActWindow(kind, [this](int head, int kind, bool readOnly) {
                made.push_back({ head, kind, readOnly });
                return new QWidget;
            });
        TfmMainPV::InstallCardWindow([this](int pvId, bool readOnly) {
            made.push_back({ pvId, 0, readOnly });
            return new QWidget;
        });
    }
    void TearDown() override
    {
        for (int kind = 1; kind <= 4; ++kind)
            TfmMainPV::InstallActWindow(kind, {});
        TfmMainPV::InstallCardWindow({});
        TfmMainPV::InstallAssetListHooks({});
        TfmMainPV::InstallActListHooks({});
        main.reset();
    }

    struct Made {
        int id, kind;
        bool readOnly;
        bool operator==(const Made &) const = default;
    };
    std::vector<Made> made;
    ui::ScriptedScope boxes;
    std::unique_ptr<TfmMainPV> main;
};

TEST_F(MainWindowServices, AReadersActsOpenReadOnlyAndAnOpenActIsBroughtForward)
{
    main->Lugeja = 1;
    main->AvaPvAkt(12, 2, 0);
    main->AvaPvAkt(12, 2, 0);
    // No act, or a kind no window is for: nothing opens.
    main->AvaPvAkt(0, 1, 0);
    main->AvaPvAkt(13, 5, 0);
    EXPECT_EQ(made, (std::vector<Made> { { 12, 2, true } }));
    ASSERT_EQ(main->MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(main->LeiaPvAkt(12), main->MdiArea->subWindowList().first()->widget());
    EXPECT_EQ(main->LeiaPvAkt(13), nullptr);

    // A reader opens no asset card; a bookkeeper does, for writing.
    main->AvaPvKaart(7, 0);
    EXPECT_EQ(made.size(), 1u);
    main->Lugeja = 0;
    main->AvaPvKaart(7, 0);
    main->AvaPvKaart(0, 0);
    main->AvaPvAkt(14, 1, 0);
    EXPECT_EQ(made, (std::vector<Made> { { 12, 2, true }, { 7, 0, false }, { 14, 1, false } }));
    EXPECT_NE(main->LeiaPvKaart(7), nullptr);
}

TEST_F(MainWindowServices, AChangedAssetOrActRereadsItsRowOrRerunsTheList)
{
    int reruns = 0;
    QList<int> refreshed;
    bool open = true;
    TfmMainPV::InstallAssetListHooks({ [&] { return open; }, [&] { ++reruns; },
        [&](int key) {
            refreshed << key;
            return key != 99; // the list does not hold asset 99
        } });
    main->PvMuudetud(5, false);
    main->PvMuudetud(99, false);
    main->PvMuudetud(5, true);
    EXPECT_EQ(refreshed, (QList<int> { 5, 99 }));
    EXPECT_EQ(reruns, 2);

    // During the import nothing reacts; with no list open neither.
    main->ImportKaimas = true;
    main->PvMuudetud(5, false);
    main->AktMuudetud(3, 1, false, 5);
    main->ImportKaimas = false;
    open = false;
    main->PvMuudetud(5, false);
    EXPECT_EQ(refreshed.size(), 2);
    EXPECT_EQ(reruns, 2);

    // An act's change reaches its asset's row as well.
    open = true;
    main->AktMuudetud(3, 1, false, 5);
    EXPECT_EQ(refreshed, (QList<int> { 5, 99, 5 }));
}

TEST_F(MainWindowServices, ALinksCommandIsShownAndOpensNothing)
{
    boxes->answer(ui::mrOk);
    main->ExecuteLink(QStringLiteral("PVKAART"), { QStringLiteral("PV_ID=3"), QStringLiteral("X=1") });
    main->ExecuteLink(QString(), { QStringLiteral("PV_ID=3") });
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages().front().text, QStringLiteral("TS: Message: PVKAART?PV_ID=3\nX=1\n"));
    EXPECT_TRUE(main->MdiArea->subWindowList().isEmpty());
}

TEST_F(MainWindowServices, TheMenusSeparatorsAreLinesWithoutText)
{
    int separators = 0;
    std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &items) {
        for (QAction *item : items) {
            if (item->isSeparator()) {
                ++separators;
                EXPECT_TRUE(item->text().isEmpty()) << item->objectName().toStdString();
            }
            if (item->menu()) walk(item->menu()->actions());
        }
    };
    walk(main->mnAlgMenu.TopItems);
    walk(main->mnFirManu.TopItems);
    EXPECT_GT(separators, 5);
}

} // namespace ambletmainwin
