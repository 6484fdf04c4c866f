// A partner typed by its code into a document's head, as a bookkeeper
// knows it: the field keeps showing the code, the name beside it, and never
// the key the document keeps.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/programs/norvic/roads/rdokroad.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/documents/rdokwindow.h"

#include "common/shell/dbcontrols.h"
#include "common/shell/owncontrols.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace norvicroad::partnerfield
{
namespace
{

struct Shown {
    QString field, name;
};

// The partner's code typed and left with Tab; what the head shows then, and
// again after the user came back into the field and left it.
template <class Window> Shown typePartner(Window &window, const QString &code)
{
    road::clickInto(window, QStringLiteral("Partner"));
    road::type(code);
    road::press(Qt::Key_Tab);
    road::settle(20);
    Shown shown { window.dbedPartID->text(), window.dblbPartNimi->text().trimmed() };
    road::clickInto(window, QStringLiteral("Partner"));
    EXPECT_EQ(window.dbedPartID->text(), code) << "the code is what the user edits";
    road::press(Qt::Key_Tab);
    road::settle(20);
    EXPECT_EQ(window.dbedPartID->text(), code);
    return shown;
}

} // namespace

TEST(NorvicRoad, APartnerTypedByCodeShowsItsCodeAndNameInTheDocumentWindows)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const auto partner
        = norvic.companyRows(QStringLiteral("SELECT PART_ID, FULL_NAME FROM PARTNER WHERE KOOD = '1002'"));
    ASSERT_EQ(partner.size(), 1);
    const QString name = partner[0][1].toString().trimmed();
    // The demo's keys are not its codes, or the road could not tell them apart.
    ASSERT_NE(partner[0][0].toString(), QStringLiteral("1002"));

    TfmLDokMDI *sale = ldokroad::newSale(norvic);
    ASSERT_TRUE(sale);
    const Shown onSale = typePartner(*sale, QStringLiteral("1002"));
    EXPECT_EQ(onSale.field, QStringLiteral("1002"));
    EXPECT_EQ(onSale.name, name);
    EXPECT_EQ(ldokroad::headInt(*sale, "PART_ID"), partner[0][0].toInt());

    TfmRDokMDI *receipt = rdokroad::newReceipt(norvic);
    ASSERT_TRUE(receipt);
    const Shown onReceipt = typePartner(*receipt, QStringLiteral("1002"));
    EXPECT_EQ(onReceipt.field, QStringLiteral("1002"));
    EXPECT_EQ(onReceipt.name, name);
}

} // namespace norvicroad::partnerfield
