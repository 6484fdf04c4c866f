// The cash document window's rules on the demo company, driven on the
// window itself: what "Sobib" refuses to confirm without (by what the form
// shows), a currency out of use, the edit-by-hand flag of the kind and a
// refused edit, printing before confirming, the title's tags, the base
// document, cancelling a new document and the close question.

#include "tests/programs/norvic/roads/rdokroad.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/documents/rdokdesktop.h"
#include "warehouse/documents/rdokwindow.h"
#include "warehouse/mainwin/docrouter.h"

#include "common/dbcore/maindata.h"
#include "common/docdesc/screenform.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace norvicroad::rdokrulesroad
{
namespace
{

using rdokroad::seen;
using rdokroad::typeInto;

// Finds the kind by its three-part key in the descriptions that dmLaduMainData holds. The caller
// gets a pointer to the shared description, not a copy, so a change to its form reaches windows
// opened later and has to be undone.
TDocDesc *receiptKind()
{
    return dmLaduMainData->DocDescs->CashDocDescs.FindDesc(
        { QStringLiteral("KASSA"), QStringLiteral("KSIS"), 1 });
}

// Hides fields of the receipt's screen form while it lives.
struct THiddenFields {
    TDocFormDesc *form = nullptr;
    // Each control found, with the visibility it had before.
    std::vector<std::pair<TFormControlDesc *, bool>> saved;
    // Must be made before the window that is to lack the fields. A name the form does not have is
    // skipped silently, and an unknown kind hides nothing, so the user of this struct checks the
    // size of saved.
    THiddenFields(std::initializer_list<const char *> fields)
    {
        if (TDocDesc *desc = receiptKind()) form = &warehouse::ScreenFormOf(*desc);
        for (const char *field : fields)
            if (TFormControlDesc *c = form ? form->FindControl(QLatin1String(field)) : nullptr) {
                saved.emplace_back(c, c->Visible);
                c->Visible = false;
            }
    }
    // Runs also when a failed ASSERT leaves the scope early, so the shared form does not stay
    // changed for later tests.
    ~THiddenFields()
    {
        for (auto &[control, visible] : saved)
            control->Visible = visible;
    }
};

// The text of the last box seen, "title: text".
QString lastBox(road::Norvic &norvic)
{
    // Gives an empty string when no box has come up yet, so a comparison fails with a readable
    // message instead of reading past the list.
    const QStringList texts = norvic.boxes().seenTexts();
    return texts.isEmpty() ? QString() : texts.last();
}

// Sets the value through the window's desktop and not by keyboard, so it also reaches a field
// whose edit the form hides.
void setHead(TfmRDokMDI &window, const char *field, const QString &value)
{
    window.Desktop()->SetChosenValue(QLatin1String(field), value);
}

} // namespace

TEST(NorvicRoad, SobibNamesWhatTheShownFormMissesAndRefusesACurrencyOutOfUse)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Made before the first document, because it notes the highest keys at that moment and later
    // deletes what lies above them. Declared after norvic, it is destroyed first, while the
    // company database its destructor needs is still connected.
    rdokroad::TMadeCashDocs made(norvic);
    TfmRDokMDI *window = rdokroad::newReceipt(norvic);
    ASSERT_TRUE(window) << seen(norvic).toStdString();

    // Kept for comparison with the window that has its partner row hidden.
    const int fullHeight = window->ClientHeight();
    EXPECT_EQ(window->width(), 510);
    // The receipt shows no source desk, so only the shown fields are asked.
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*window, QStringLiteral("Sobib"));
    EXPECT_EQ(lastBox(norvic),
        QString::fromUtf8("Puuduvad vajalikud andmed: Dokumendi Partner peab olema väärtustatud\n"
                          "Dokumendi Sihtkassa peab olema väärtustatud\n"
                          "Dokumendi Summa peab olema väärtustatud"));
    // State 5 is a document still being made; confirming takes it to 0.
    EXPECT_EQ(window->DocState(), 5);

    // A kroon document of today is not confirmed.
    setHead(*window, "PART_ID", QStringLiteral("1"));
    setHead(*window, "SIHT_KASSA", QStringLiteral("1"));
    // With partner, cash desk and amount all filled, the check for missing data passes and the
    // currency is what stops the confirmation.
    typeInto(*window, QStringLiteral("Summa"), QStringLiteral("10"));
    setHead(*window, "VAL_KOOD", QStringLiteral("EEK"));
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*window, QStringLiteral("Sobib"));
    EXPECT_EQ(lastBox(norvic),
        window->windowTitle() + QString::fromUtf8(": Valuuta 'EEK' on kasutuselt kõrvaldatud"));
    EXPECT_EQ(window->DocState(), 5);
    // Closing a window whose document is still in state 5 asks first, and "Jah" lets it close.
    norvic.boxes().answer(QStringLiteral("Jah"));
    window->FrameWindow()->close();
    road::settle(20);

    // A form that hides the partner and the amount still wants the amount.
    {
        THiddenFields hidden { "PART_ID", "SUMMA" };
        // Two saved controls prove that both names were found on the form; otherwise the checks
        // below would run on an unchanged window.
        ASSERT_EQ(hidden.saved.size(), 2u);
        TfmRDokMDI *bare = rdokroad::newReceipt(norvic);
        ASSERT_TRUE(bare) << seen(norvic).toStdString();
        EXPECT_TRUE(bare->pnPartner->isHidden());
        EXPECT_TRUE(bare->lbSumma->isHidden());
        EXPECT_FALSE(bare->pnSummaValuuta->isHidden());
        // The partner's row gives its room up; the currency keeps the amount's.
        EXPECT_EQ(bare->ClientHeight(), fullHeight - bare->pnSihtKassa->height());
        // The partner is left empty on purpose: hidden, it must not be named in the message, while
        // the hidden amount must be.
        setHead(*bare, "SIHT_KASSA", QStringLiteral("1"));
        norvic.boxes().answer(QStringLiteral("OK"));
        road::click(*bare, QStringLiteral("Sobib"));
        EXPECT_EQ(lastBox(norvic),
            QString::fromUtf8("Puuduvad vajalikud andmed: Dokumendi Summa peab olema väärtustatud"));
        setHead(*bare, "SUMMA", QStringLiteral("3"));
        road::click(*bare, QStringLiteral("Sobib"));
        // Confirmed with no partner at all, since the form does not show one.
        EXPECT_EQ(bare->DocState(), 0) << seen(norvic).toStdString();
    }
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
}

TEST(NorvicRoad, MuudaFollowsTheKindsFlagARefusedEditIsToldAndNothingPrintsUnconfirmed)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rdokroad::TMadeCashDocs made(norvic);
    TfmRDokMDI *window = rdokroad::newReceipt(norvic);
    ASSERT_TRUE(window) << seen(norvic).toStdString();

    // Nothing of a document being made prints, previews or exports.
    struct Printed {
        int count = 0;
        report::PrintSink previous;
        Printed()
        {
            // The sink counts reports in place of the previous one. It captures this, so it must
            // be taken out again before the object goes.
            previous = report::setPrintSink([this](report::Report &) { ++count; });
        }
        // Puts the earlier sink back however the test ends.
        ~Printed() { report::setPrintSink(previous); }
    } printed;
    window->PrintDocument(1, 0);
    window->PrintDocument(2, 0);
    EXPECT_FALSE(window->ExportPdf(QStringLiteral("/nonexistent/kassa.pdf"), false));
    EXPECT_EQ(printed.count, 0);

    setHead(*window, "PART_ID", QStringLiteral("1"));
    setHead(*window, "SIHT_KASSA", QStringLiteral("1"));
    setHead(*window, "SUMMA", QStringLiteral("7"));
    road::click(*window, QStringLiteral("Sobib"));
    ASSERT_EQ(window->DocState(), 0) << seen(norvic).toStdString();
    EXPECT_TRUE(window->btMuuda->isVisible());
    EXPECT_TRUE(window->Kustuta1->isEnabled());
    // The finder's print: one copy, nobody asked.
    window->PrintDocument(1, -1);
    // The count was still 0 before the confirmation, so this one report comes from the call just
    // above.
    EXPECT_EQ(printed.count, 1);
    // An action number that PrintDocument does not know throws, even on a confirmed document.
    EXPECT_THROW(window->PrintDocument(3, 0), std::exception);

    // Taken by reference, so the flag is changed in the description the window works with. The
    // window follows it at the next UpdateState, and the flag is set back to true below.
    TDocDesc &kind = window->Desc();
    kind.KASITSI_MUUDETAV = false;
    window->UpdateState();
    // isVisibleTo asks whether the button would show if its window did, so the answer depends on
    // the button's own state.
    EXPECT_FALSE(window->btMuuda->isVisibleTo(window));
    EXPECT_FALSE(window->mnuMuuda->isVisible());
    // Deleting follows the same flag as editing by hand.
    EXPECT_FALSE(window->Kustuta1->isEnabled());
    kind.KASITSI_MUUDETAV = true;
    window->UpdateState();
    EXPECT_TRUE(window->btMuuda->isEnabled());

    // A document deleted elsewhere in the meantime is not changed: the
    // refusal is told and the window shows the document as it is now.
    const int headId = window->HeadId();
    // Changed in the database behind the window's back, so the window still takes the document for
    // confirmed until "Muuda" is clicked.
    road::companySql(QStringLiteral("UPDATE R_DOK SET STATE = 2 WHERE R_DOK_HEAD_ID = %1").arg(headId));
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*window, QStringLiteral("Muuda"));
    EXPECT_EQ(lastBox(norvic), QStringLiteral("Viga: DOKUMENT ON KUSTUTATUD"));
    EXPECT_EQ(window->HeadId(), headId);
    // State 2 is the one just written by SQL, so the window has read the document again after the
    // refusal.
    EXPECT_EQ(window->DocState(), 2);
    EXPECT_FALSE(window->btMuuda->isEnabled());
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
}

TEST(NorvicRoad, CancellingANewCashDocumentClosesItsWindowAndClosingAnOpenOneAsks)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rdokroad::TMadeCashDocs made(norvic);
    // A QPointer turns null when the window is destroyed, so it can be tested after the close,
    // where a plain pointer might dangle.
    QPointer<TfmRDokMDI> cancelled = rdokroad::newPayment(norvic);
    ASSERT_TRUE(cancelled) << seen(norvic).toStdString();
    // Read now, because the window may be gone after the click.
    const int dropped = cancelled->HeadId();
    road::click(*cancelled, QString::fromUtf8("Tühista"));
    // Either outcome counts as closed, as the window may be hidden first and deleted later.
    EXPECT_TRUE(road::waitFor([&] { return cancelled.isNull() || !cancelled->isVisible(); }));
    // The row itself is gone, not merely marked as deleted.
    EXPECT_TRUE(
        norvic.companyRows(QStringLiteral("SELECT 1 FROM R_DOK WHERE R_DOK_HEAD_ID = %1").arg(dropped))
            .isEmpty());

    QPointer<TfmRDokMDI> kept = rdokroad::newPayment(norvic);
    ASSERT_TRUE(kept) << seen(norvic).toStdString();
    const int left = kept->HeadId();
    norvic.boxes().answer(QStringLiteral("Ei"));
    kept->FrameWindow()->close();
    road::settle(20);
    // After "Ei" the window has to live on, so the pointer is checked before it is used again.
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isVisible());
    EXPECT_TRUE(lastBox(norvic).startsWith(QStringLiteral("Hoiatus: Dokumendi seisund on ")));
    norvic.boxes().answer(QStringLiteral("Jah"));
    kept->FrameWindow()->close();
    EXPECT_TRUE(road::waitFor([&] { return kept.isNull() || !kept->isVisible(); }));
    // The new version waits in the database for its confirmation.
    EXPECT_EQ(
        norvic.companyRows(QStringLiteral("SELECT STATE FROM R_DOK WHERE R_DOK_HEAD_ID = %1").arg(left)),
        (QList<QVariantList> { { 5 } }));
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
}

TEST(NorvicRoad, TheTitleTakesTheDocumentsValuesAndTheBaseDocumentOpensInItsWindow)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rdokroad::TMadeCashDocs made(norvic);
    // The shared form again, so the caption is changed just for the opening of one window.
    TDocFormDesc &form = warehouse::ScreenFormOf(*receiptKind());
    const QString caption = form.Caption;
    form.Caption = QStringLiteral("Kassaorder nr <#DOK_NR#>");
    TfmRDokMDI *window = rdokroad::newReceipt(norvic);
    // Put back before the ASSERT, which could otherwise leave the test with the changed caption in
    // place.
    form.Caption = caption;
    ASSERT_TRUE(window) << seen(norvic).toStdString();
    const QString number = window->Head().FieldByName(QStringLiteral("DOK_NR"))->AsString().trimmed();
    // The tag gives way to the head's field of that name: with DOK_NR 17 the title reads
    // "Kassaorder nr 17".
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kassaorder nr ") + number);

    EXPECT_FALSE(window->Avaalusdokument1->isVisible());
    const auto sale = norvic.companyRows(QStringLiteral(
        "SELECT MIN(L_DOK_HEAD_ID) FROM L_DOK_HEAD WHERE STATE = 0 AND TEH_LIIK_KOOD = 'MYYK'"));
    // MIN gives one row even when no sale matches, with a null that toInt turns into 0. It is
    // therefore the check for a key above 0 that finds a missing sale.
    ASSERT_FALSE(sale.isEmpty());
    const int saleId = sale[0][0].toInt();
    ASSERT_GT(saleId, 0) << "the demo has a confirmed sale";
    db::DataSet &head = window->Head();
    // Edit is called only when the head is not being edited already; the fields are then set and
    // posted together.
    if (!head.Editing()) head.Edit();
    head.FieldByName(QStringLiteral("ALUSDOK_ID"))->setAsInteger(saleId);
    head.FieldByName(QStringLiteral("ALUSDOK_KLASS"))->setAsInteger(2);
    head.Post();
    // The menu item was hidden while the head had no base document, and UpdateState shows it from
    // the values just posted.
    window->UpdateState();
    ASSERT_TRUE(window->Avaalusdokument1->isVisible());
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Ava alusdokument") });
    road::settle(50);
    auto *base = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_TRUE(base) << seen(norvic).toStdString();
    // The same key shows that the sale itself was opened and not a new document.
    EXPECT_EQ(base->HeadId(), saleId);
    // Both windows give their documents back before the road's rows go.
    base->FrameWindow()->close();
    road::click(*window, QString::fromUtf8("Tühista"));
    road::settle(20);
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
}

} // namespace norvicroad::rdokrulesroad
