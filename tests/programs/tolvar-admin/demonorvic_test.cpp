// The demo's warehouse document kinds as the warehouse program loads them:
// signed in to DEMO1, each kind's full description takes its stored screen
// form and posting description, not the built-in form, and says nothing.

#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "tests/support/road/road.h"
#include "warehouse/mainwin/docrouter.h"

#include <gtest/gtest.h>

// Signs in to the demo company and, for each of four document kinds, finds its description, takes
// its screen form and then loads its posting part. Both are compared with what the kind should
// hold, and at the end no message box may have been shown on the way.
TEST(DemoInNorvic, TheWarehouseKindsLoadTheirStoredDescriptions)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Boxes seen while signing in are dropped here, so the check at the end covers the loading of
    // the descriptions alone.
    norvic.boxes().clearSeen();
    TStockDocDescSet &set = dmLaduMainData->DocDescs->StockDocDescs;
    const struct {
        const char *kind;
        const char *form;
        bool receipt, payment;
    } cases[] = {
        { "MYYK", "Müügiarve", true, false },
        { "OST", "Ostuarve", false, true },
        { "OSTTAG", "Ostu tagastus", false, false },
        { "VALJ", "Väljastus", false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        TDocDesc *desc = set.FindDescAt({ QStringLiteral("LADU"), QLatin1String(c.kind), 2 });
        ASSERT_TRUE(desc);
        auto *form = dynamic_cast<LDokForm *>(&warehouse::ScreenFormOf(*desc));
        ASSERT_TRUE(form);
        EXPECT_TRUE(desc->ScreenFormError.isEmpty()) << desc->ScreenFormError.toStdString();
        EXPECT_EQ(form->Name, QString::fromUtf8(c.form));
        EXPECT_EQ(form->TahabLaekumist, c.receipt);
        EXPECT_EQ(form->TahabTasumist, c.payment);

        // The posting part is loaded before Posting is read below; the form above came through
        // ScreenFormOf instead.
        desc->LoadPart(ddpPosting, false);
        const auto *posting = dynamic_cast<const warehouse::TLaduPostingDesc *>(
            static_cast<TStockDocDescSet::Desc &>(*desc).Posting.get());
        ASSERT_TRUE(posting);
        // The content is parsed into a description of its own, so the kind's code and the header
        // group are read from the loaded bytes.
        ContDesc read;
        read.LoadFromBytes(posting->Content);
        EXPECT_EQ(read.TehLiikKood, QLatin1String(c.kind));
        EXPECT_TRUE(FindContVarGroup(read, HeaderGroupName));
    }
    EXPECT_TRUE(norvic.boxes().seenTexts().isEmpty())
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}
