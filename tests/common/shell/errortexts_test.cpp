/*
 * Checks that database errors reach the user as Estonian message boxes once InstallErrorTexts has
 * run, and that an abort opens none.
 */
#include "common/shell/errortexts.h"

#include "platform/db/dberror.h"
#include "platform/ui/scripteduiservice.h"

#include <gtest/gtest.h>

TEST(ErrorTexts, DatabaseErrorShowsItsEstonianTextAndAbortShowsNothing)
{
    InstallErrorTexts();
    ui::ScriptedScope boxes;
    // The context leads the text, and the table and constraint names are picked out of the
    // engine's message.
    ui::showException(
        db::DbError(QStringLiteral("violation of FOREIGN KEY constraint \"FK_X\" on table \"ARVE\"\n"
                                   "-Foreign key references are present for the record"),
            -530, 335544466)
            .withContext(QStringLiteral("Kustutamine")));
    ui::showException(db::DbError(QStringLiteral("Transaction has no database")));
    ui::showException(db::Abort());
    // Stops on a wrong count, because the lines below index into the list.
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("Viga"));
    EXPECT_EQ(boxes->shown()[0].text,
        QStringLiteral("Kustutamine: Kirjet ei saa kustutada ega muuta, sest sellele viitavad teised kirjed "
                       "(tabel \"ARVE\", piirang \"FK_X\")."));
    EXPECT_EQ(boxes->shown()[1].text, QStringLiteral("Tehingul ei ole andmebaasiühendust"));
}
