#pragma once

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/rastel/mainwin/fmain.h"
#include "tests/support/installation/installation.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The main window over the company of a suite's installation, signed in,
// with the modules the program makes after sign-in, and closed again with
// every window it opened.
class MainWindowSuite : public ::testing::Test
{
protected:
    // forget clears the preferences that would carry conditions between cases.
    void openMainWindow(companytest::Installation &inst, const std::function<void(TfmEelistused &)> &forget)
    {
        dm = inst.signIn();
        dmTolvarMainData = dm.get();
        md = std::make_unique<TdmLaduMainData>(*dm);
        finder = std::make_unique<TdmOtsija>(*dm);
        preferences = std::make_unique<TfmEelistused>();
        forget(*preferences);
        main = std::make_unique<TfmMain>();
        ui::ScriptedScope boxes;
        ASSERT_TRUE(main->SelectCompany(QString(), true));
    }
    void TearDown() override
    {
        if (main) {
            ui::ScriptedScope boxes;
            main->MdiArea->closeAllSubWindows();
        }
        main.reset();
        preferences.reset();
        finder.reset();
        md.reset();
        dm.reset();
        dmTolvarMainData = nullptr;
    }

    // The one window in the area, of that class; none otherwise.
    template <class W> W *onlyWindow() const
    {
        const auto windows = main->MdiArea->subWindowList();
        return windows.size() == 1 ? qobject_cast<W *>(windows.front()->widget()) : nullptr;
    }

    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmLaduMainData> md;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TfmEelistused> preferences;
    std::unique_ptr<TfmMain> main;
};
