// The warehouse document window's life commands from Norvic's menus: a sale
// confirmed, edited into a second version, cancelled back to the first and
// deleted; a new document cancelled or closed; the confirmation's refusals;
// and a purchase that carries a carrier's invoice as an extra cost.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/applygriddesc.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include "common/docdesc/screenform.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroad::liferoad
{
namespace
{

// Drives the document window with clicks, typed cells and menu actions, then checks the window's
// state and buttons, the message boxes and the rows read back from the company database. The
// helpers at the top fill in a partner and a row, so a test can go from a new document to a
// confirmed one in a few calls. An answer to a box is queued before the action that raises it, and
// the seen boxes are cleared where a test counts them, so the order of those calls matters.
// DocState is expected to be 5 for a new document, 3 for a later version being edited and 0 once
// confirmed.
QString lifeSeen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

// Callers check the result with ASSERT_TRUE before using it, because the typing helpers take the
// window by reference and cannot be handed a null.
TfmLDokMDI *lifeNewPurchase(road::Norvic &norvic)
{
    return ldokroad::newDocument(norvic, QStringLiteral("Ost"), QStringLiteral("Ost"));
}

// Finds the edit by its caption, not its field name, so the form must show a field captioned
// "Partner". Tab then leaves the edit, so the typed key is in the document before the next step.
void lifeTypePartner(TfmLDokMDI &window)
{
    road::clickInto(window, QStringLiteral("Partner"));
    road::type(QStringLiteral("1001"));
    road::press(Qt::Key_Tab);
    road::settle(20);
}

// A new row typed into the rows grid; the price only when given.
void lifeTypeRow(TfmLDokMDI &window, int row, const QString &article, const QString &quantity,
    const QString &price = QString())
{
    QTableView &rows = *window.grRead;
    rows.setFocus();
    // Insert goes to whatever has the focus, so the grid must be focused first. The row argument
    // has to be the index the new row gets: 0 for the first row of an empty document.
    road::press(Qt::Key_Insert);
    // Cells are addressed by the column's title as shown, so the field name is first turned into
    // its caption. This keeps the helper independent of the titles and of the column order.
    road::typeCell(rows, row, ldokroad::columnCaption(rows, "ART_ID"), article, Qt::Key_Tab);
    // Return ends the entry when the quantity is the last cell; Tab is used instead when a price
    // is still to be typed into the same row.
    road::typeCell(rows, row, ldokroad::columnCaption(rows, "KOGUS"), quantity,
        price.isEmpty() ? Qt::Key_Return : Qt::Key_Tab);
    if (!price.isEmpty())
        road::typeCell(rows, row, ldokroad::columnCaption(rows, "HIND_VAL"), price, Qt::Key_Return);
    road::settle(20);
}

// Returns the form's own control, not a copy, so a flag changed through it changes the form
// description itself. Names are compared trimmed but case-sensitively, the first match wins, and
// the result is null when the form has no such field.
TFormControlDesc *lifeControl(TDocFormDesc &form, const char *field)
{
    for (TFormControlDesc *c : form.Controls)
        if (c->FieldName.trimmed() == QLatin1String(field)) return c;
    return nullptr;
}

} // namespace

// "Sobib" confirms a new sale, "Muuda" makes its second version, "Tühista"
// brings back the first, and "Kustuta" deletes it and closes the window.
TEST(NorvicRoad, ASaleIsConfirmedEditedCancelledAndDeleted)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmLDokMDI *window = ldokroad::newSale(norvic);
    ASSERT_TRUE(window) << lifeSeen(norvic).toStdString();
    EXPECT_EQ(window->DocState(), 5);
    EXPECT_TRUE(window->btSobib->isEnabled());
    EXPECT_FALSE(window->btMuuda->isEnabled());
    lifeTypePartner(*window);
    lifeTypeRow(*window, 0, QStringLiteral("PRUSS50"), QStringLiteral("4"));

    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(window->DocState(), 0) << lifeSeen(norvic).toStdString();
    // The id and the number are kept from the confirmed version: the id tells later whether the
    // same version is back, the number finds all versions of the document.
    const int first = window->HeadId();
    const int number = ldokroad::headInt(*window, "DOK_NR");
    EXPECT_FALSE(window->btSobib->isEnabled());
    EXPECT_FALSE(window->mnuTyhista->isEnabled());
    EXPECT_TRUE(window->btMuuda->isEnabled());
    EXPECT_TRUE(window->Kustuta1->isEnabled());
    // Reads the stored row as well, because the window's own state would not show whether the
    // confirmation reached the database.
    EXPECT_EQ(
        norvic.companyRows(
            QStringLiteral("SELECT STATE, VERSIOON FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(first)),
        (QList<QVariantList> { { 0, 1 } }));

    window->btMuuda->click();
    road::settle(20);
    EXPECT_EQ(window->DocState(), 3) << lifeSeen(norvic).toStdString();
    EXPECT_EQ(ldokroad::headInt(*window, "VERSIOON"), 2);
    // The second version is a head row of its own with a new id, so the confirmed row is still
    // there to return to.
    EXPECT_NE(window->HeadId(), first);
    EXPECT_TRUE(window->btCancel->isEnabled());
    EXPECT_FALSE(window->btMuuda->isEnabled());

    road::click(*window, QString::fromUtf8("Tühista"));
    road::settle(20);
    EXPECT_EQ(window->DocState(), 0) << lifeSeen(norvic).toStdString();
    EXPECT_EQ(window->HeadId(), first);
    EXPECT_EQ(ldokroad::headInt(*window, "VERSIOON"), 1);
    // Returning to the first version is not enough: the cancelled editing row must also be gone
    // from the table, so no row of this document number may be left in state 3.
    EXPECT_EQ(norvic
                  .companyRows(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE DOK_NR = %1 AND "
                                              "DOK_TYYP_KOOD = 'LADU' AND STATE = 3")
                                   .arg(number))
                  .value(0)
                  .value(0)
                  .toInt(),
        0);

    // The QPointer turns null when the frame is destroyed, which lets the test see the closing
    // without touching a deleted widget. Once it is null, the window pointer must not be used
    // either.
    QPointer<QWidget> frame = window->FrameWindow();
    norvic.boxes().answer(QStringLiteral("Ei"));
    window->Kustuta1->trigger();
    road::settle(20);
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(window->DocState(), 0);
    norvic.boxes().answer(QStringLiteral("Jah"));
    window->Kustuta1->trigger();
    road::settle(50);
    EXPECT_TRUE(frame.isNull());
    // The seen boxes are not cleared in this test, so the question answered "Ei" and the one
    // answered "Jah" are both still in the list, which makes two.
    EXPECT_TRUE(norvic.boxes().seenTexts().filter(QStringLiteral("Kustutame dokumendi?")).size() == 2)
        << lifeSeen(norvic).toStdString();
    // Deleting a confirmed document keeps its head row and marks it with state 2.
    EXPECT_EQ(norvic.companyRows(
                  QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(first)),
        (QList<QVariantList> { { 2 } }));
    // No queued answer may be left over; one that remained would mean an expected box never came
    // up.
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

// A new document cancelled leaves nothing and takes its window; closing an
// editing one asks, and "No" keeps it open.
TEST(NorvicRoad, ANewDocumentIsCancelledOrClosedOnlyOnTheUsersWord)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmLDokMDI *window = ldokroad::newSale(norvic);
    ASSERT_TRUE(window) << lifeSeen(norvic).toStdString();
    // Read before the cancel, since the window is gone by the time the database is asked about
    // this id.
    const int headId = window->HeadId();
    QPointer<QWidget> frame = window->FrameWindow();
    window->mnuTyhista->trigger();
    road::settle(50);
    EXPECT_TRUE(frame.isNull());
    // Unlike a deleted confirmed document, whose row stays with state 2, a cancelled new one must
    // have no row at all.
    EXPECT_TRUE(
        norvic.companyRows(QStringLiteral("SELECT 1 FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(headId))
            .isEmpty());

    window = ldokroad::newSale(norvic);
    ASSERT_TRUE(window);
    frame = window->FrameWindow();
    // Cleared so that the count below covers only the closing question, and not boxes shown while
    // the documents were opened.
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("Ei"));
    frame->close();
    road::settle(20);
    ASSERT_FALSE(frame.isNull());
    // An ASSERT and not an EXPECT, because the next lines index the first box and must not run on
    // an empty list.
    ASSERT_EQ(norvic.boxes().seen().size(), 1);
    EXPECT_EQ(norvic.boxes().seen()[0].title, QStringLiteral("Hoiatus"));
    EXPECT_TRUE(norvic.boxes().seen()[0].text.startsWith(QStringLiteral("Dokumendi seisund on ")));
    EXPECT_TRUE(
        norvic.boxes().seen()[0].text.endsWith(QStringLiteral("Kas oled kindel, et soovid akent sulgeda?")));
    EXPECT_EQ(window->DocState(), 5);
    norvic.boxes().answer(QStringLiteral("Jah"));
    frame->close();
    road::settle(50);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

// Every refusal of "Sobib" is a box and leaves the document being edited:
// required fields left empty (a warehouse of 0 among them), a partial cash
// payment, another user's editing
// version; "Muuda" of a document someone else is editing shows the
// database's refusal and leaves the valid version as it is.
TEST(NorvicRoad, RefusalsOfTheLifeCommandsAreShownAndChangeNothing)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // This is the description the sales form is built from, not a copy made for the test. The
    // Required flags are therefore set before the window is opened and taken back once the first
    // refusal has been checked.
    TDocDesc *desc = dmLaduMainData->DocDescs->StockDocDescs.FindDesc(
        { QStringLiteral("LADU"), QStringLiteral("MYYK"), 2 });
    ASSERT_TRUE(desc);
    TFormControlDesc *partner = lifeControl(warehouse::ScreenFormOf(*desc), "PART_ID");
    ASSERT_TRUE(partner);
    // The refusal below is expected to name the partner, so the test stops here if the form does
    // not offer that field.
    ASSERT_TRUE(partner->Visible && partner->Enabled);
    TFormControlDesc *source = lifeControl(warehouse::ScreenFormOf(*desc), "LAHTE_LADU");
    ASSERT_TRUE(source);
    partner->Required = true;
    source->Required = true;

    // No partner, and a source warehouse of 0, which counts as none.
    TfmLDokMDI *window = ldokroad::newSale(norvic);
    ASSERT_TRUE(window) << lifeSeen(norvic).toStdString();
    db::DataSet &head = window->Desktop()->quLDokHead;
    // Edit is called only when the data set is not already editing. The check is repeated before
    // later writes because a confirmation attempt in between may have ended the edit.
    if (!head.Editing()) head.Edit();
    db::Field *warehouseField = head.FieldByName(QStringLiteral("LAHTE_LADU"));
    // The original warehouse is remembered because the same document is confirmed further down and
    // needs it back in place of the 0.
    const int warehouse = warehouseField->AsInteger();
    warehouseField->setAsInteger(0);
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(norvic.boxes().seen().size(), 1) << lifeSeen(norvic).toStdString();
    const QString missing = norvic.boxes().seen()[0].text;
    EXPECT_TRUE(missing.startsWith(QStringLiteral("KOHUSTUSLIK TÄITA:"))) << missing.toStdString();
    // The message lists one label per line under its heading. Searching with the line break in
    // front matches the label only at the start of a line, not somewhere inside another one.
    EXPECT_TRUE(missing.contains(QLatin1Char('\n') + partner->Label)) << missing.toStdString();
    EXPECT_TRUE(missing.contains(QLatin1Char('\n') + source->Label)) << missing.toStdString();
    EXPECT_EQ(norvic.boxes().seen()[0].title, window->windowTitle());
    EXPECT_EQ(window->DocState(), 5);
    partner->Required = false;
    source->Required = false;
    if (!head.Editing()) head.Edit();
    warehouseField->setAsInteger(warehouse);

    lifeTypePartner(*window);
    lifeTypeRow(*window, 0, QStringLiteral("PRUSS50"), QStringLiteral("2"));
    const double total = head.FieldByName(QStringLiteral("KOIK_KOKKU_VAL"))->AsFloat();
    ASSERT_GT(total, 0);
    // Sets what the customer paid and what was given back. The sale passes when the difference
    // equals the total: with a total of T, paying T + 10 and giving back 5 leaves T + 5 and is
    // refused, while giving back 10 leaves exactly T.
    const auto pays = [&](double paid, double back) {
        if (!head.Editing()) head.Edit();
        head.FieldByName(QStringLiteral("KLIENT_MAKSIS_VAL"))->setAsFloat(paid);
        head.FieldByName(QStringLiteral("KLIENDILE_TAGASI_VAL"))->setAsFloat(back);
    };
    const QString partial = QStringLiteral("Osaline sularahamakse ei ole toetatud!");

    // Someone else's editing version is not confirmed from here.
    if (!head.Editing()) head.Edit();
    // The real user name is put back after the refusal; otherwise the confirmations that follow
    // would be refused for the same reason and never reach the payment check.
    const QString madeBy = head.FieldByName(QStringLiteral("MADE_BY"))->AsString();
    head.FieldByName(QStringLiteral("MADE_BY"))->setAsString(QStringLiteral("TEINE"));
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(norvic.boxes().seen().size(), 1) << lifeSeen(norvic).toStdString();
    EXPECT_EQ(norvic.boxes().seen()[0].title, QStringLiteral("Viga"));
    EXPECT_TRUE(norvic.boxes().seen()[0].text.contains(QStringLiteral("TEINE")));
    EXPECT_EQ(window->DocState(), 5);
    if (!head.Editing()) head.Edit();
    head.FieldByName(QStringLiteral("MADE_BY"))->setAsString(madeBy);

    // The change given back must be all that was paid over the total.
    pays(total + 10, 5);
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    // Compares the whole list, so a second box would fail the test too. Each entry is the box
    // title, a colon and a space, then the text.
    EXPECT_EQ(
        norvic.boxes().seenTexts(), QStringList { window->windowTitle() + QStringLiteral(": ") + partial });
    EXPECT_EQ(window->DocState(), 5);

    // Now the change covers everything above the total, so the same document that was just refused
    // is confirmed.
    pays(total + 10, 10);
    norvic.boxes().clearSeen();
    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    EXPECT_EQ(window->DocState(), 0) << lifeSeen(norvic).toStdString();
    EXPECT_TRUE(norvic.boxes().seenTexts().filter(partial).isEmpty());

    // Another user opened an editing version of the valid one meanwhile.
    const int valid = window->HeadId();
    // Writes the state straight into the table in its own transaction, past the window, as another
    // program would. The commit is needed for the change to be seen outside this transaction.
    const auto setState = [&](int state) {
        db::Transaction t(&window->Desktop()->Main.dbFirma);
        t.StartTransaction();
        db::Query q(&window->Desktop()->Main.dbFirma, &t);
        q.setSQL(QStringLiteral("UPDATE L_DOK_HEAD SET STATE = %1 WHERE L_DOK_HEAD_ID = %2")
                     .arg(state)
                     .arg(valid));
        q.ExecSQL();
        t.Commit();
    };
    setState(4);
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    // A disabled Qt button ignores click(), so the single box below also proves that the button
    // was still enabled after the state changed behind the window's back. Only the refusal makes
    // it disabled.
    window->btMuuda->click();
    road::settle(20);
    ASSERT_EQ(norvic.boxes().seen().size(), 1) << lifeSeen(norvic).toStdString();
    EXPECT_EQ(norvic.boxes().seen()[0].title, QStringLiteral("Viga"));
    // The expected text is taken from the desktop by result code, so the test checks which refusal
    // came and does not depend on its wording.
    EXPECT_EQ(norvic.boxes().seen()[0].text, window->Desktop()->GetResultText(-4));
    EXPECT_EQ(window->HeadId(), valid);
    EXPECT_FALSE(window->btMuuda->isEnabled());
    // Counts rows in every state: one row means the refused edit left no second version behind.
    EXPECT_EQ(norvic
                  .companyRows(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE DOK_NR = %1 AND "
                                              "DOK_TYYP_KOOD = 'LADU'")
                                   .arg(ldokroad::headInt(*window, "DOK_NR")))
                  .value(0)
                  .value(0)
                  .toInt(),
        1);
    // Puts the row back to the state the confirmation gave it.
    setState(0);
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

// A purchase takes a carrier's invoice as an extra cost through "Lisa": the
// link row carries the invoice's extra costs. While the invoice is being
// edited the purchase can be neither confirmed nor closed; confirming the
// invoice brings the link row up to date, and then the purchase confirms.
TEST(NorvicRoad, APurchaseCarriesAnExtraCostDocument)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmLDokMDI *cost = lifeNewPurchase(norvic);
    ASSERT_TRUE(cost) << lifeSeen(norvic).toStdString();
    lifeTypePartner(*cost);
    lifeTypeRow(*cost, 0, QStringLiteral("VEDU"), QStringLiteral("100"), QStringLiteral("1,5"));
    road::click(*cost, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(cost->DocState(), 0) << lifeSeen(norvic).toStdString();
    const double costs
        = cost->Desktop()->quLDokHead.FieldByName(QStringLiteral("SOETUSE_LISAKULUD"))->AsFloat();
    // 100 units at 1,5 make 150. Amounts are read as floating point, so they are compared within
    // half a hundredth and not for equality.
    EXPECT_NEAR(costs, 150, 0.005);
    const QString costNr = QString::number(ldokroad::headInt(*cost, "DOK_NR"));
    const int costFirst = cost->HeadId();

    TfmLDokMDI *purchase = lifeNewPurchase(norvic);
    ASSERT_TRUE(purchase);
    lifeTypePartner(*purchase);
    lifeTypeRow(*purchase, 0, QStringLiteral("PRUSS50"), QStringLiteral("10"), QStringLiteral("2"));
    ASSERT_TRUE(purchase->btLisaLisakulu->isEnabled());
    // The callback works on the open chooser and puts it on the invoice's row so that "Ava" takes
    // that one. An ASSERT failing inside it leaves only the lambda, not the test, so the link row
    // is checked again afterwards.
    norvic.boxes().answer(QStringLiteral("Ava"), [&](QWidget &chooser) {
        road::settle(20);
        QAbstractItemView *list = road::firstView(chooser);
        ASSERT_TRUE(list);
        ASSERT_TRUE(road::standOn(*list, QStringLiteral("Dok.nr."), costNr));
    });
    purchase->btLisaLisakulu->click();
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0);
    db::DataSet &links = purchase->Desktop()->quLDokLisa;
    ASSERT_EQ(links.RecordCount(), 1) << lifeSeen(norvic).toStdString();
    // Reads from whatever record the links data set stands on at the time of the call, so the same
    // lambda serves before and after the invoice gets a new version.
    const auto link = [&](const char *field) { return links.FieldByName(QLatin1String(field)); };
    // The link holds the head id of one version, not the document number, so it has to be moved on
    // when a new version of the invoice is confirmed.
    EXPECT_EQ(link("KULUDOK_ID")->AsInteger(), costFirst);
    EXPECT_TRUE(link("LISA_DOK_TEG_NIMI")->AsString().endsWith(costNr))
        << link("LISA_DOK_TEG_NIMI")->AsString().toStdString();
    EXPECT_NEAR(link("KULUDOK_LISAKULUD_KOKKU")->AsFloat(), 150, 0.005);
    EXPECT_NEAR(link("LISA_SOETUSE_LISAKULUD")->AsFloat(), 150, 0.005);
    // The two windows know each other from both sides: the invoice has the purchase as its main
    // window, and the purchase lists the invoice among its extra costs.
    EXPECT_EQ(cost->MainWindow(), purchase);
    EXPECT_EQ(purchase->ExtraCostWindows(), QList<TfmLDokMDI *> { cost });

    // The invoice changes together with its purchase, which is being edited.
    norvic.boxes().clearSeen();
    // No answer is queued, since the purchase is already open and in editing. The question about
    // opening it is expected only in the last part of the test, where it is closed.
    cost->btMuuda->click();
    road::settle(20);
    ASSERT_EQ(cost->DocState(), 3) << lifeSeen(norvic).toStdString();
    const QString blocked = QStringLiteral("Seotud lisakulu dokumendid on kinnitamata");
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*purchase, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(norvic.boxes().seen().size(), 1) << lifeSeen(norvic).toStdString();
    EXPECT_EQ(norvic.boxes().seen()[0].title, blocked);
    EXPECT_TRUE(norvic.boxes().seen()[0].text.startsWith(QStringLiteral("Lisakulu dokument: ")));
    EXPECT_EQ(purchase->DocState(), 5);
    QPointer<QWidget> frame = purchase->FrameWindow();
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    // Closing is refused outright: the box gets an "OK" and the frame survives, where a new
    // document without an unconfirmed invoice asks whether to close.
    frame->close();
    road::settle(20);
    ASSERT_FALSE(frame.isNull());
    ASSERT_EQ(norvic.boxes().seen().size(), 1) << lifeSeen(norvic).toStdString();
    EXPECT_EQ(norvic.boxes().seen()[0].title, blocked);

    // Twice the freight: the link row follows the invoice's new version.
    road::typeCell(*cost->grRead, 0, ldokroad::columnCaption(*cost->grRead, "KOGUS"), QStringLiteral("200"),
        Qt::Key_Return);
    road::settle(20);
    // Only the quantity was retyped, the price stayed: 200 at 1,5 make 300.
    EXPECT_NEAR(
        cost->Desktop()->quLDokHead.FieldByName(QStringLiteral("SOETUSE_LISAKULUD"))->AsFloat(), 300, 0.005);
    // The invoice has to be confirmed before the purchase, which was refused above while the
    // invoice was still being edited.
    road::click(*cost, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(cost->DocState(), 0) << lifeSeen(norvic).toStdString();
    EXPECT_NE(cost->HeadId(), costFirst);
    ASSERT_EQ(links.RecordCount(), 1);
    // Goes back to the only record before reading, so that the values come from the row as it is
    // after the invoice's confirmation.
    links.First();
    EXPECT_EQ(link("KULUDOK_ID")->AsInteger(), cost->HeadId());
    EXPECT_NEAR(link("KULUDOK_LISAKULUD_KOKKU")->AsFloat(), 300, 0.005);
    EXPECT_NEAR(link("LISA_SOETUSE_LISAKULUD")->AsFloat(), 300, 0.005);

    norvic.boxes().clearSeen();
    road::click(*purchase, QStringLiteral("Sobib"));
    road::settle(20);
    EXPECT_EQ(purchase->DocState(), 0) << lifeSeen(norvic).toStdString();
    // Checks that the stored link, owned by the purchase's head row, carries the invoice's new id
    // and the 300, and not the values from when it was first added.
    const auto stored = norvic.companyRows(
        QStringLiteral("SELECT KULUDOK_ID, LISA_SOETUSE_LISAKULUD FROM L_LISA_KULUD WHERE OMANIK_ID = %1")
            .arg(purchase->HeadId()));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].value(0).toInt(), cost->HeadId());
    EXPECT_NEAR(stored[0].value(1).toDouble(), 300, 0.005);

    // The invoice names its purchase among its forwardings, and opens it.
    const int purchaseId = purchase->HeadId();
    QPointer<QWidget> purchaseFrame = purchase->FrameWindow();
    purchaseFrame->close();
    road::settle(50);
    ASSERT_TRUE(purchaseFrame.isNull());
    // The invoice must let go of the closed purchase, or it would keep a pointer to a destroyed
    // window.
    EXPECT_EQ(cost->MainWindow(), nullptr);
    norvic.boxes().answer(QStringLiteral("Ava"));
    cost->mnuLisaKuluMasterid->trigger();
    road::settle(50);
    // The cast gives null when the active window is not a document window, and the comparison with
    // the invoice rules out that nothing new was opened.
    auto *opened = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_TRUE(opened && opened != cost) << lifeSeen(norvic).toStdString();
    EXPECT_EQ(opened->HeadId(), purchaseId);
    // The purchase is closed again so that the next part starts with the invoice alone on screen.
    purchaseFrame = opened->FrameWindow();
    purchaseFrame->close();
    road::settle(50);
    ASSERT_TRUE(purchaseFrame.isNull());

    // Editing the invoice with its purchase closed opens the purchase and
    // starts its editing on one question; cancelling both brings them back.
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("Jah"));
    cost->btMuuda->click();
    road::settle(50);
    // Exactly one box: the single "Jah" covers both opening the purchase and putting it into
    // editing.
    ASSERT_EQ(norvic.boxes().seen().size(), 1) << lifeSeen(norvic).toStdString();
    EXPECT_TRUE(norvic.boxes().seen()[0].text.endsWith(QStringLiteral("Kas avame põhidokumendi?")));
    EXPECT_EQ(cost->DocState(), 3);
    // The purchase window was opened by the program, not by the test, so it is reached through the
    // invoice.
    TfmLDokMDI *main = cost->MainWindow();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->DocState(), 3);
    EXPECT_EQ(main->ExtraCostWindows(), QList<TfmLDokMDI *> { cost });
    // Each window is cancelled on its own: the invoice goes back to 0 first, and the purchase then
    // needs its own cancel.
    cost->btCancel->click();
    road::settle(20);
    EXPECT_EQ(cost->DocState(), 0);
    main->btCancel->click();
    road::settle(20);
    EXPECT_EQ(main->DocState(), 0);
    // The id is the one from before the edit, so the cancel returned to the confirmed version.
    EXPECT_EQ(main->HeadId(), purchaseId);
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

} // namespace norvicroad
