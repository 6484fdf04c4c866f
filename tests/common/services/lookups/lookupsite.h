#pragma once

// What the tests of the outside lookups share: the stand-in, a program
// folder whose tolvarini.ini points every service at it, scripted boxes and
// short time limits.

#include "common/services/gazetteer.h"
#include "common/services/geocoder.h"
#include "common/shell/inifiles.h"
#include "common/shell/urlreader.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/lookups/lookupstandin.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace lookupsite
{

class LookupSuite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetExeDir(dir.path());
        lookupstandin::WriteServiceSettings(dir.path(), standIn.url());
        m_connect = WinInetHelper_ConnectTimeout();
        m_total = WinInetHelper_TotalTimeout();
        WinInetHelper_SetTimeouts(2000, 3000);
    }
    void TearDown() override
    {
        WinInetHelper_SetTimeouts(m_connect, m_total);
        SetExeDir(QString());
        // The program's modules that a dialog made keep the last search:
        // the next test starts without them.
        if (dmAadrOtsingMaaAmet && dmAadrOtsingMaaAmet->parent() == qApp) delete dmAadrOtsingMaaAmet;
        if (dmAddressParser && dmAddressParser->parent() == qApp) delete dmAddressParser;
    }

    testsupport::TempDir dir;
    lookupstandin::LookupStandIn standIn;
    ui::ScriptedScope boxes;

private:
    int m_connect = 0, m_total = 0;
};

} // namespace lookupsite
