// The TSD module's tests live beside its parts; this file keeps the folder's
// test program when the parts have none of their own yet.
#include "common/declarations/tsdaru.h"

#include <gtest/gtest.h>

TEST(TsdAruDialogs, UnsetDialogsConfirmNothing)
{
    EXPECT_FALSE(static_cast<bool>(TsdAruDialogs().Review));
    EXPECT_FALSE(static_cast<bool>(TsdAruDialogs().ChooseSeveral));
}
