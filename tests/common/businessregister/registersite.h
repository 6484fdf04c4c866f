#pragma once

// What the tests of the business register share: the stand-in, a program
// folder whose tolvarini.ini points the register's settings at it, short
// time limits, and no module or account left for the next test.

#include "common/businessregister/ariregapi.h"
#include "common/businessregister/ariregcompleter.h"
#include "common/shell/inifiles.h"
#include "common/shell/urlreader.h"
#include "tests/support/businessregister/registerstandin.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

namespace registersite
{

class RegisterSuite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetExeDir(dir.path());
        registerstandin::WriteRegisterSettings(dir.path(), standIn.url());
        m_connect = WinInetHelper_ConnectTimeout();
        m_total = WinInetHelper_TotalTimeout();
        WinInetHelper_SetTimeouts(2000, 3000);
    }
    void TearDown() override
    {
        WinInetHelper_SetTimeouts(m_connect, m_total);
        SetAriregAccountSource(nullptr);
        SetExeDir(QString());
        delete dmAriregAPI;
        delete dmAriregAutoCompleter;
    }

    testsupport::TempDir dir;
    registerstandin::RegisterStandIn standIn;

private:
    int m_connect = 0, m_total = 0;
};

// The text of the dataset's current row in the field.
inline QString text(const db::DataSet &set, const char *field)
{
    const db::Field *f = set.FieldByName(QLatin1String(field));
    return f->IsNull() ? QString() : f->AsString();
}

} // namespace registersite
