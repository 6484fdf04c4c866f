#include "common/shell/errortexts.h"

#include "platform/db/dberror.h"
#include "platform/ui/scripteduiservice.h"

#include <gtest/gtest.h>

TEST(ErrorTexts, DatabaseErrorShowsItsMessageAndAbortShowsNothing)
{
    InstallErrorTexts();
    ui::ScriptedScope boxes;
    ui::showException(
        db::DbError(QStringLiteral("violation of FOREIGN KEY constraint \"FK_X\" õ"), -530, 335544466));
    ui::showException(db::Abort());
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("Viga"));
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("violation of FOREIGN KEY constraint \"FK_X\" õ"));
}
