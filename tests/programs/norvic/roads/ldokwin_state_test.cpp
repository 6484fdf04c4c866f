// The warehouse document window's state: what a new sale offers, what the
// confirmed sale offers instead, the caption after the form's title, and a
// credit document made from the sale through "Tu&leta".

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/applygriddesc.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include "common/dbcore/codetexts.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/dbcontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroad::stateroad
{
namespace
{

// The values of one column over every row of the module's rows.
QStringList rowValues(TfmLDokMDI &window, const char *field)
{
    // Values are gathered in the data set's own row order, so comparing two results also compares
    // the order of the rows; with no rows the list is empty.
    QStringList values;
    db::DataSet &rows = window.Desktop()->quLDokRead;
    // The walk uses the module's own cursor, not a copy, and leaves it at the end: a caller that
    // needs a current row has to position the set again.
    for (rows.First(); !rows.Eof(); rows.Next())
        values << rows.FieldByName(QLatin1String(field))->AsString().trimmed();
    return values;
}

} // namespace

// ComposeCaption() is called without any window, so the rule for the caption is tested on plain
// values: whatever the title already shows is left out, the rest of number, partner and date is
// added after it.
TEST(LDokWinStateCaption, AddsNumberPartnerAndDateTheTitleDoesNotShow)
{
    TfmLDokMDI::TCaptionHead head;
    head.DokNr = QStringLiteral("15");
    head.HasPartner = true;
    head.PartNimi = QStringLiteral("Alfa");
    head.DokKuup = QDate(2018, 2, 1);
    // A copy of the full head that differs just in the document's own number. The spaces around
    // A-7 are deliberate: the expected caption has them trimmed.
    TfmLDokMDI::TCaptionHead own = head;
    own.DokTegNr = QStringLiteral(" A-7 ");
    // Only the number is filled in. The date stays a default QDate, which is invalid, and the
    // expected caption is then "Arve 3" with no dash left hanging.
    TfmLDokMDI::TCaptionHead bare;
    bare.DokNr = QStringLiteral("3");
    const struct {
        // The template tells which fields the title shows, the expanded text is what the caption
        // starts from. With "Arve nr <#DOK_NR#>" the number is already in "Arve nr 15", so just "
        // - Alfa - 01.02.2018" is added; when partner and date are in the title instead, just "
        // 15" follows.
        QString titleTemplate, expanded;
        // Null stands for a window with no head open; then the expanded title comes back
        // unchanged, its trailing space included.
        const TfmLDokMDI::TCaptionHead *head;
        QString caption;
    } cases[] = {
        { QStringLiteral("Arve"), QStringLiteral("Arve"), &head,
            QStringLiteral("Arve 15 - Alfa - 01.02.2018") },
        // A number of the document's own goes before the register's.
        { QStringLiteral("Arve"), QStringLiteral("Arve"), &own,
            QStringLiteral("Arve A-7 - Alfa - 01.02.2018") },
        { QStringLiteral("Arve nr <#DOK_NR#>"), QStringLiteral("Arve nr 15"), &head,
            QStringLiteral("Arve nr 15 - Alfa - 01.02.2018") },
        { QStringLiteral("<#PART_NIMI#>, <#DOK_KUUP#>"), QStringLiteral("Alfa, 01.02.2018"), &head,
            QStringLiteral("Alfa, 01.02.2018 15") },
        // Without a partner or a date nothing stands for them.
        { QStringLiteral("Arve"), QStringLiteral("Arve"), &bare, QStringLiteral("Arve 3") },
        // No head open: the title alone.
        { QStringLiteral("Arve <#DOK_NR#>"), QStringLiteral("Arve "), nullptr, QStringLiteral("Arve ") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TfmLDokMDI::ComposeCaption(c.titleTemplate, c.expanded, c.head), c.caption)
            << c.titleTemplate.toStdString();
}

// Checks the yes-or-no rule behind the derive menus for one candidate at a time; the next test
// checks the menu that is built from a whole set.
TEST(LDokWinStateKinds, DerivableKindsFollowTheDocumentTypesAndTheFlag)
{
    // The sets are built with 1 and 2, the same numbers the cases pass as the class of the base
    // document.
    TCashDocDescSet cash { 1 };
    TStockDocDescSet stock { 2 };
    auto kind = [](TDocDesc *d, const char *type, bool derivable = true) {
        d->DOK_TYYP_KOOD = QLatin1String(type);
        d->KASITSI_TULETATAV = derivable;
        return d;
    };
    TDocDesc *kso = kind(cash.Add(), "KSO"), *kvo = kind(cash.Add(), "KVO"), *kmu = kind(cash.Add(), "KMU");
    TDocDesc *mya = kind(stock.Add(), "MYA"), *oar = kind(stock.Add(), "OAR");
    // Differs from mya in the flag alone, so the same base gives true for mya and false for this
    // one.
    TDocDesc *myaFixed = kind(stock.Add(), "MYA", false);
    const struct {
        TDocDesc *candidate;
        // The base is given by type and class, not by a descriptor. From KSO in class 1, the other
        // cash type KVO counts as opposite, while MYA does not, as it belongs to class 2.
        const char *base;
        int baseClass;
        // Opposite swaps the payment direction: from MYA, KSO is taken when deriving and KVO when
        // opposite; from OAR it is the other way round. KMU is refused in both directions.
        bool opposite, taken;
    } cases[] = {
        // Derived: the same type, and the payment of an invoice.
        { mya, "MYA", 2, false, true },
        { oar, "MYA", 2, false, false },
        { kso, "MYA", 2, false, true },
        { kvo, "MYA", 2, false, false },
        { kvo, "OAR", 2, false, true },
        { kso, "OAR", 2, false, false },
        { kmu, "MYA", 2, false, false },
        { myaFixed, "MYA", 2, false, false },
        // Opposite: another type of the base's class, and the money back.
        { oar, "MYA", 2, true, true },
        { mya, "MYA", 2, true, false },
        { kvo, "MYA", 2, true, true },
        { kso, "MYA", 2, true, false },
        { kso, "OAR", 2, true, true },
        { kmu, "OAR", 2, true, false },
        { kvo, "KSO", 1, true, true },
        { mya, "KSO", 1, true, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TfmLDokMDI::IsDerivableKind(*c.candidate, QLatin1String(c.base), c.baseClass, c.opposite),
            c.taken)
            << c.candidate->DOK_TYYP_KOOD.toStdString() << " from " << c.base
            << (c.opposite ? " opposite" : "");
}

// Builds a small set, fills the same QMenu twice with different arguments, and checks the
// grouping, the filtering and the number each action hands to the click handler.
TEST(LDokWinStateKinds, KindMenuGroupsByTitleAndOffersTheNextOrderStep)
{
    TStockDocDescSet stock { 2 };
    stock.Switch1 = true;
    // A kind's place in the set comes from the order of these calls, and the clicks below are
    // compared with that place, so adding a kind in between shifts the expected numbers.
    auto kind = [&](const char *name, const char *type, const char *group, int tellOpt = 0) {
        TDocDesc *d = stock.Add();
        d->TEH_LIIK_NIMI = QString::fromUtf8(name);
        d->DOK_TYYP_KOOD = QLatin1String(type);
        d->DOK_MENYYGRUPP_TIITEL = QString::fromUtf8(group);
        d->Active = true;
        d->KASITSI_TULETATAV = true;
        d->TELL_OPT = tellOpt;
        return d;
    };
    // Two kinds with the same group title share one submenu; a kind with an empty group title
    // stands directly in the menu.
    kind("Müük", "MYA", "Müük");
    kind("Tagastus", "MYA", "Müük");
    kind("Laoliikumine", "MYA", "");
    kind("Ost", "OAR", "Ost");
    kind("Tarne", "TRN", "", 2);
    // Inactive, but otherwise fit for a MYA base: if the Active flag were ignored, it would be a
    // fourth entry at the top level.
    kind("Vana", "MYA", "")->Active = false;

    QMenu menu;
    QList<int> clicked;
    const auto onClick = [&](QAction *a) { clicked << a->data().toInt(); };
    // Base type MYA of class 2 with order option 1, not opposite. Ost is left out because OAR is
    // not derived from MYA; Tarne has a foreign type too, yet gets in by its order option.
    TfmLDokMDI::FillKindMenu(stock, menu, onClick, QStringLiteral("MYA"), 2, 1, false);
    const QList<QAction *> top = menu.actions();
    // Has to stop the test on a mismatch, since the lines below index into the list.
    ASSERT_EQ(top.size(), 3);
    ASSERT_TRUE(top[0]->menu());
    EXPECT_EQ(top[0]->text(), QString::fromUtf8("Müük"));
    ASSERT_EQ(top[0]->menu()->actions().size(), 2);
    EXPECT_EQ(top[0]->menu()->actions()[1]->text(), QStringLiteral("Tagastus"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("Laoliikumine"));
    // A sales order (option 1) leads to the kind of option 2.
    EXPECT_EQ(top[2]->text(), QStringLiteral("Tarne"));
    top[2]->trigger();
    top[0]->menu()->actions()[1]->trigger();
    // Tarne was added fifth and Tagastus second, so their actions carry 4 and 1, in the order they
    // were triggered. An action inside a submenu reaches the same handler as one at the top.
    EXPECT_EQ(clicked, (QList<int> { 4, 1 }));

    // Filled again, nothing is left of the first filling.
    TfmLDokMDI::FillKindMenu(stock, menu, onClick, QStringLiteral("MYA"), 2, 0, true);
    // Now opposite and with order option 0: the MYA kinds drop out, and the two active kinds of
    // other types remain.
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Ost"));
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Tarne"));
}

// A new sale can be confirmed and cancelled, not printed, changed or used as
// a base; confirmed, it turns the other way round. Its caption follows the
// number, partner and date; "Tu&leta" makes the sale's return from it.
TEST(NorvicRoad, TheSaleWindowFollowsItsStateAndDerivesAReturn)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Uus"),
        QString::fromUtf8("Müük"), QString::fromUtf8("Müük") });
    road::settle(50);
    // The cast gives null when the active window is of another class, so the failure message
    // prints the texts of the boxes seen so far.
    auto *window = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_TRUE(window) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // In this test state 5 goes with the text UUS and state 0, after confirming, with KEHTIV.
    ASSERT_EQ(window->DocState(), 5);
    // The footer names the state, as the journal's windows do.
    auto *state = window->findChild<QLabel *>(QStringLiteral("dblbSeisund"));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->text(), QStringLiteral("UUS"));
    EXPECT_EQ(ldokroad::headText(*window, "VERSIOON"), QStringLiteral("1"));
    EXPECT_TRUE(window->btSobib->isEnabled());
    EXPECT_TRUE(window->btCancel->isEnabled());
    EXPECT_FALSE(window->btMuuda->isEnabled());
    EXPECT_TRUE(window->Lisarida1->isEnabled());
    EXPECT_FALSE(window->Kustuta1->isEnabled());
    // A submenu is switched through its menuAction(), the entry in the parent menu, so that is
    // what is checked for submenus, while plain items are checked directly.
    EXPECT_FALSE(window->mnuTrykiAlt->menuAction()->isEnabled());
    EXPECT_FALSE(window->mnuEArve->menuAction()->isEnabled());
    EXPECT_FALSE(window->Ajalugu1->isEnabled());
    EXPECT_FALSE(window->Toimingutelogi1->isEnabled());
    EXPECT_FALSE(window->mnuAjalugu->menuAction()->isEnabled());
    EXPECT_FALSE(window->mnuTuleta->menuAction()->isEnabled());
    // Deriving is disabled for now but not hidden, unlike the item for opening the base document,
    // which is hidden because this sale has no base.
    EXPECT_TRUE(window->mnuTuleta->menuAction()->isVisible());
    EXPECT_FALSE(window->Avaalusdokument1->isVisible());
    // Number and date are read once here and reused after the partner is entered; the number is
    // compared again after confirming, so it has to stay the same throughout.
    const QString number = ldokroad::headText(*window, "DOK_NR");
    const QString date = window->Desktop()
                             ->quLDokHead.FieldByName(QStringLiteral("DOK_KUUP"))
                             ->AsDate()
                             .toString(QStringLiteral("dd.MM.yyyy"));
    // No partner is chosen yet, so the date follows the number directly, as in "Title 15 -
    // 01.02.2018".
    EXPECT_EQ(window->windowTitle(),
        window->FormTitle() + QLatin1Char(' ') + number + QStringLiteral(" - ") + date);

    road::clickInto(*window, QStringLiteral("Partner"));
    road::type(QStringLiteral("1001"));
    road::press(Qt::Key_Tab);
    road::settle(20);
    QTableView &rows = *window->grRead;
    const QString article = ldokroad::columnCaption(rows, "ART_ID"),
                  quantity = ldokroad::columnCaption(rows, "KOGUS");
    // The grid takes the focus first, so that the Insert key goes to it and not to the partner
    // field left just before.
    rows.setFocus();
    road::press(Qt::Key_Insert);
    road::typeCell(rows, 0, article, QStringLiteral("PRUSS50"), Qt::Key_Tab);
    road::typeCell(rows, 0, quantity, QStringLiteral("2"), Qt::Key_Return);
    road::settle(20);
    // Called by hand so that the caption is composed from the partner now in the head before it is
    // compared.
    window->UpdateState();
    const QString partner = ldokroad::headText(*window, "PART_NIMI");
    ASSERT_FALSE(partner.isEmpty());
    EXPECT_EQ(window->windowTitle(),
        window->FormTitle() + QLatin1Char(' ') + number + QStringLiteral(" - ") + partner
            + QStringLiteral(" - ") + date);

    // Confirms through the module and not through the window's button; 0 means success. The
    // window's own state is then brought up to date by the explicit UpdateState() that follows.
    ASSERT_EQ(window->Desktop()->PostLDok(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    window->UpdateState();
    ASSERT_EQ(window->DocState(), 0);
    road::settle(20);
    EXPECT_EQ(state->text(), QStringLiteral("KEHTIV"));
    EXPECT_FALSE(window->btSobib->isEnabled());
    EXPECT_FALSE(window->Lisarida1->isEnabled());
    EXPECT_TRUE(window->btMuuda->isVisible());
    EXPECT_TRUE(window->btMuuda->isEnabled());
    EXPECT_TRUE(window->mnuMuuda->isEnabled());
    EXPECT_TRUE(window->Kustuta1->isEnabled());
    // The demo's sale has no alternative print forms: their menus stay out
    // of sight, and a hidden item takes no command.
    EXPECT_FALSE(window->mnuTrykiAlt->menuAction()->isVisible());
    EXPECT_FALSE(window->mnuEelvaadeAlt->menuAction()->isVisible());
    EXPECT_TRUE(window->Trki1->isEnabled());
    EXPECT_TRUE(window->mnuEArve->menuAction()->isEnabled());
    EXPECT_TRUE(window->Ajalugu1->isEnabled());
    EXPECT_TRUE(window->mnuTuleta->menuAction()->isEnabled());
    // The keys come as NAME=value texts, and the list is compared in order, number before type.
    QStringList keys;
    window->FillTsKeys(keys);
    EXPECT_EQ(keys, (QStringList { QStringLiteral("DOK_NR=") + number, QStringLiteral("DOK_TYYP=LADU") }));

    // The log of every version, newest first, with the action as text.
    db::SqlStatement logRow(&window->Desktop()->trKanne);
    logRow.setSQL(QStringLiteral(
        "INSERT INTO L_DOK_LOG (L_DOK_HEAD_ID, TOIMING, SELGITUS) VALUES (:L_DOK_HEAD_ID, 3, 'Printer A')"));
    logRow.ParamByName(QStringLiteral("L_DOK_HEAD_ID")).setAsInteger(window->HeadId());
    logRow.ExecQuery();
    QString logTitle;
    QStringList logHeaders, actions, notes;
    // Registered before the menu command that opens the box. The callback reads the box while it
    // is still there and stores the texts in the locals above, captured by reference; if the box
    // has no view, the lists stay empty and the checks below fail.
    norvic.boxes().answer(QStringLiteral("Loobu"), [&](QWidget &box) {
        logTitle = box.windowTitle();
        if (QAbstractItemView *view = road::firstView(box)) {
            logHeaders = road::headers(*view);
            actions = road::column(*view, QStringLiteral("Toiming"));
            notes = road::column(*view, QStringLiteral("Selgitus"));
        }
    });
    road::windowMenu(*window,
        { QStringLiteral("Dokument"), QStringLiteral("Ajalugu"), QStringLiteral("Toimingute logi") });
    EXPECT_EQ(logTitle, QStringLiteral("Toimingute logi: ") + window->windowTitle());
    EXPECT_EQ(logHeaders,
        (QStringList { QStringLiteral("Aeg"), QStringLiteral("Kasutaja"), QStringLiteral("Toiming"),
            QStringLiteral("Selgitus") }));
    // One entry exactly: the row inserted above is the whole log shown. Its action 3 is compared
    // through GetDokLogActionText(), so the test does not repeat the wording.
    EXPECT_EQ(actions, QStringList { GetDokLogActionText(3) });
    EXPECT_EQ(notes, QStringList { QStringLiteral("Printer A") });
    // Once the box is closed, its data set has to be closed as well.
    EXPECT_FALSE(window->Desktop()->quLDokLog.Active());

    // Taken from the sale before anything is derived, as the yardstick for both the return and the
    // copy.
    const QString partnerId = ldokroad::headText(*window, "PART_ID");
    const QStringList articles = rowValues(*window, "ART_ID");
    road::windowMenu(*window,
        { QStringLiteral("Dokument"), QStringLiteral("Tuleta"), QStringLiteral("Laodokument"),
            QString::fromUtf8("Müük"), QString::fromUtf8("Müügi tagastus") });
    road::settle(50);
    auto *credit = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_TRUE(credit) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // If the command opened nothing, the sale would still be the active window and the checks
    // below would compare it with itself.
    ASSERT_NE(credit, window);
    EXPECT_EQ(credit->GetTehLiik(), QStringLiteral("MYYKTAG"));
    // The return starts as a new, unconfirmed document, although the sale it comes from is
    // confirmed.
    EXPECT_EQ(credit->DocState(), 5);
    EXPECT_EQ(ldokroad::headText(*credit, "PART_ID"), partnerId);
    EXPECT_EQ(rowValues(*credit, "ART_ID"), articles);
    // The return knows its sale: the sale's window comes forward again.
    EXPECT_TRUE(credit->Avaalusdokument1->isVisible());
    road::windowMenu(*credit, { QStringLiteral("Dokument"), QStringLiteral("Ava alusdokument") });
    road::settle(50);
    EXPECT_EQ(norvic.activeWindow(), window);

    // A copy of the sale is a sale of its own, with no base.
    road::windowMenu(*window,
        { QStringLiteral("Dokument"), QStringLiteral("Tuleta"), QStringLiteral("Laodokument"),
            QStringLiteral("Tee samat liiki dokument"), QStringLiteral("Koopia") });
    road::settle(50);
    auto *copy = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_TRUE(copy);
    ASSERT_NE(copy, window);
    // The return is still open as well, so the copy has to differ from both windows.
    ASSERT_NE(copy, credit);
    EXPECT_EQ(copy->GetTehLiik(), QStringLiteral("MYYK"));
    EXPECT_EQ(ldokroad::headText(*copy, "PART_ID"), partnerId);
    EXPECT_EQ(rowValues(*copy, "ART_ID"), articles);
    EXPECT_FALSE(copy->Avaalusdokument1->isVisible());
    EXPECT_TRUE(norvic.boxes().seenTexts().filter(QStringLiteral("Viga")).isEmpty())
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

// A kind that may not be made by hand still offers its own kind, disabled.
TEST(NorvicRoad, AKindNotMadeByHandOffersNoCopy)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Looked up after start() and before the menu opens the window, so that the changed flag is in
    // place when the window is built.
    TDocDesc *desc = dmLaduMainData->DocDescs->StockDocDescs.FindDesc(
        { QStringLiteral("LADU"), QStringLiteral("MYYK"), 2 });
    ASSERT_TRUE(desc);
    desc->KASITSI_KOOSTATAV = false;
    // The descriptor belongs to the shared main data, so the flag is put back by a destructor,
    // which also runs when an ASSERT leaves the test early. Declared after norvic, it is destroyed
    // first, while the program is still up.
    const struct Restore {
        TDocDesc *d;
        ~Restore() { d->KASITSI_KOOSTATAV = true; }
    } restore { desc };
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Uus"),
        QString::fromUtf8("Müük"), QString::fromUtf8("Müük") });
    road::settle(50);
    auto *window = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_TRUE(window) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // The items are to be seen but not usable: visibility and enabling are checked separately, for
    // the copy as well as for the new empty document.
    EXPECT_TRUE(window->mnuSamaLiik->menuAction()->isVisible());
    EXPECT_TRUE(window->mnuKoopia->isVisible());
    EXPECT_FALSE(window->mnuKoopia->isEnabled());
    EXPECT_FALSE(window->mnuUusTyhi->isEnabled());
}

} // namespace norvicroad
