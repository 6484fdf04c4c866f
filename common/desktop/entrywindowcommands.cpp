/*
 * Builds the buttons and menu items of the entry window and carries out their commands. Both
 * routes call the handlers through guarded, and share them except for Koopia, where the button
 * copies by one method and the menu by another. A handler asks FModule to change the entry, tells
 * the user of a result code that needs telling, and in most cases ends in UpdateButtons so that
 * the controls follow the new state. Handlers that post the entry first call collectEdits, since
 * typed text may still be only in the edits. ProcessMode gives cancelling, copying and starting a
 * new entry a different course.
 */
#include "common/desktop/entrywindow.h"

#include "common/desktop/accrualsdialog.h"
#include "common/desktop/copybuffer.h"
#include "common/desktop/entryhistory.h"
#include "common/desktop/entrysearch.h"
#include "common/desktop/kannedesktop.h"
#include "common/registers/choosers.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <cmath>

// The buttons of the commands of the entry's life, under the rows.
void TfmKanne::buildButtons()
{
    auto *buttons = new QHBoxLayout;
    // Takes only handlers that return nothing, as the member pointer type demands; SobibClick
    // returns bool and is therefore connected by hand below.
    auto button = [&](const char *caption, void (TfmKanne::*handler)()) {
        auto *b = new QPushButton(_(QString::fromUtf8(caption)));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
        return b;
    };
    btSobib = new QPushButton(_(QStringLiteral("&Sobib")));
    buttons->addWidget(btSobib);
    connect(btSobib, &QPushButton::clicked, this, [this] { guarded([&] { SobibClick(); }); });
    btTyhista = button("&Tühista", &TfmKanne::TyhistaClick);
    btMuuda = button("&Muuda", &TfmKanne::MuudaClick);
    btKoopia = button("&Koopia", &TfmKanne::KoopiaClick);
    btUus = button("&Uus", &TfmKanne::UusClick);
    btKustuta = button("Kustuta", &TfmKanne::KustutaClick);
    btKustutaRida = button("Kustuta rida", &TfmKanne::KustutaRidaClick);
    btAjalugu = button("Ajalugu", &TfmKanne::AjaluguClick);
    btEelmine = button("&Eelmine", &TfmKanne::EelmineClick);
    btJargmine = button("&Järgmine", &TfmKanne::JargmineClick);
    ClientLayout()->addLayout(buttons);
}

// Each item is inserted before the same action, Trki1, so the menu shows them in the order of the
// calls here, with Trki1 and whatever follows it staying below.
void TfmKanne::buildMenu()
{
    QAction *before = Trki1;
    auto item = [&](const char *caption, const QKeySequence &keys, void (TfmKanne::*handler)()) {
        auto *action = new QAction(_(QString::fromUtf8(caption)), this);
        // An empty key sequence leaves the item without a shortcut.
        action->setShortcut(keys);
        Dokument1->insertAction(before, action);
        // A null handler leaves the action unconnected, so that mnSobib can get its own connection
        // and does not run twice.
        if (handler)
            connect(
                action, &QAction::triggered, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
        return action;
    };
    mnSobib = item("&Sobib", QKeySequence(Qt::CTRL | Qt::Key_S), nullptr);
    connect(mnSobib, &QAction::triggered, this, [this] { guarded([&] { SobibClick(); }); });
    mnTyhista = item("&Tühista", {}, &TfmKanne::TyhistaClick);
    mnMuuda = item("&Muuda", QKeySequence(Qt::CTRL | Qt::Key_M), &TfmKanne::MuudaClick);
    // Unlike the Koopia button, which normally copies within this window, the menu item and its
    // shortcut open the copy in a new one.
    mnKoopia = item("&Koopia", QKeySequence(Qt::CTRL | Qt::Key_K), &TfmKanne::KoopiaUuesAknasClick);
    mnUus = item("&Uus", {}, &TfmKanne::UusClick);
    mnKustuta = item("Kustuta", {}, &TfmKanne::KustutaClick);
    mnKustutaRida = item("Kustuta &rida", {}, &TfmKanne::KustutaRidaClick);
    mnAjalugu = item("&Ajalugu", {}, &TfmKanne::AjaluguClick);
    mnEelmine = item("&Eelmine", QKeySequence(Qt::CTRL | Qt::Key_E), &TfmKanne::EelmineClick);
    mnJargmine = item("&Järgmine", QKeySequence(Qt::CTRL | Qt::Key_J), &TfmKanne::JargmineClick);
    mnKatkesta = item("Katkesta import / masskonteerimine", {}, &TfmKanne::KatkestaClick);
    mnAjatamine = item("Tee  ajatamiskanded", {}, &TfmKanne::AjatamiskandedClick);
    mnKopeeri = item("K&opeeri", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TfmKanne::KopeeriClick);
    mnAseta = item("Aseta", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &TfmKanne::AsetaClick);
    mnStorneeri = item("Stor&neeri", QKeySequence(Qt::CTRL | Qt::Key_Q), &TfmKanne::StorneeriClick);
    // Inserted last before the same action, the separator lands between the final command and
    // Trki1.
    Dokument1->insertSeparator(before);
}

// Posts the entry and returns true only when PostKanne gives 0; without a module it returns false
// and does nothing.
bool TfmKanne::SobibClick()
{
    if (!FModule) return false;
    TMyHourGlass hourglass;
    collectEdits();
    // Posting reads the rows anew, and the grid would begin their row again
    // at its first column; an entry that stays to be mended is mended in the
    // cell the user left.
    const int column = grRead->currentIndex().column();
    // Its outcome is not looked at here, so only an exception from it can keep the posting below
    // from running.
    FModule->AssertPeriodOpen();
    const int result = FModule->PostKanne(true);
    // Only a refused posting puts the column back, and the row is the one current after posting.
    // If the user left column 4 and the grid now stands on row 2, column 0, the cell becomes row
    // 2, column 4. A column of -1 means that no cell was current before.
    if (result != 0 && column >= 0 && !grRead->isColumnHidden(column)) {
        const QModelIndex now = grRead->currentIndex();
        if (now.isValid() && now.column() != column) grRead->setCurrentIndex(now.siblingAtColumn(column));
    }
    reportPostResult(result);
    if (result == 0) NotifyLinkedWindows(2);
    UpdateButtons();
    return result == 0;
}

// The flag must be up before close() runs. If the window refuses to close, close() returns false
// and the flag is lowered, so that it does not carry over to the next attempt; after a close that
// succeeds no member is touched.
void TfmKanne::closeWithoutQuestion()
{
    FSkipCloseQuery = true;
    if (!FrameWindow()->close()) FSkipCloseQuery = false;
}

// Up to two questions come before anything is cancelled: one about the typed rows, one about the
// run. Without a module there is nothing to cancel and the window just closes.
void TfmKanne::TyhistaClick()
{
    if (!FModule) {
        closeWithoutQuestion();
        return;
    }
    // Typed rows are not thrown away by a slip of the hand.
    const db::DataSet &rows = FModule->quKandeRead;
    // An entry with no rows is cancelled unasked, unless Modified tells that a row has been begun.
    if (entryEditing(GetState()) && rows.Active() && (!rows.IsEmpty() || rows.Modified())
        && ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
               _(QStringLiteral("Kas loobume kande muudatustest?")), ui::mbYesNo)
            != ui::mrYes)
        return;
    // Cancel leaves everything as it was, No cancels this entry alone, and Yes also makes the
    // window the module's owner before the entry is cancelled.
    if (ProcessMode) {
        const int answer = ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
            _(QStringLiteral("Kas katkestame masskonteerimise ?")), ui::mbYesNoCancel);
        if (answer == ui::mrCancel) return;
        if (answer == ui::mrYes) OwnsModule = true;
    }
    TMyHourGlass hourglass;
    const int result = FModule->CancelKanne(true);
    // With 0 the window stays and shows the new state, with -11 it closes, and any other result is
    // an error.
    if (result == 0) {
        lbHint->clear();
        UpdateButtons();
    } else if (result == -11) {
        closeWithoutQuestion();
    } else {
        // The name is filled in after translation, so a translated text must keep its %s.
        throw EAppError(_(QStringLiteral("Ootamatu tagastusväärtus funktsioonist %s"))
                            .replace(QLatin1String("%s"), QStringLiteral("Cancel")));
    }
}

void TfmKanne::MuudaClick()
{
    if (!FModule) return;
    TMyHourGlass hourglass;
    FModule->AssertPeriodOpen();
    const int result = FModule->EditKanne();
    QString text;
    switch (result) {
    case -8:
        text = QStringLiteral("KANNE ON STORNEERITUD");
        break;
    case -7:
        text = QStringLiteral("KANNE ON PARANDATUD");
        break;
    case -6:
        text = QStringLiteral("KANNE ON KUSTUTATUD");
        break;
    case -5:
        text = QStringLiteral("KANNE ON TUNDMATU");
        break;
    case -4:
        text = QStringLiteral("KANNE ON REDIGEERIMISE SEISUS KELLEGI TEISE POOLT?");
        break;
    case -2:
        text = QStringLiteral("OLEMASOLEVAT KANNET EI TOHI REDIGEERIDA");
        break;
    // Results without a case, 0 among them, leave the text empty and so bring no message; the
    // buttons are refreshed either way.
    default:
        break;
    }
    if (!text.isEmpty()) ui::messageBox(ui::mtError, ui::titleError(), _(text));
    UpdateButtons();
}

// Outside a run the copy replaces the entry shown in this window, and the date is selected so that
// the first key typed replaces it.
void TfmKanne::KoopiaClick()
{
    if (!FModule) return;
    // The run's entry stays as the run made it: the copy is a new window.
    if (ProcessMode) {
        if (headInt("HEAD_ID") <= 0) return;
        TfmKanne *copy = desktop::OpenEntryCopy(FModule->Main, mdiArea(), headInt("HEAD_ID"), false);
        // Moved only when both windows sit in frames of their own; the shift of 20 pixels right
        // and down keeps the copy from covering its source.
        if (copy && copy->FrameWindow() != copy && FrameWindow() != this)
            copy->FrameWindow()->move(FrameWindow()->pos() + QPoint(20, 20));
        return;
    }
    FModule->CopyCurrentKanne();
    UpdateButtons();
    edKandeKuup->setFocus();
    edKandeKuup->selectAll();
}

// An entry under editing is posted first, and a refused posting keeps the window here with the
// reason reported.
void TfmKanne::UusClick()
{
    if (!FModule) return;
    if (entryEditing(GetState())) {
        collectEdits();
        const int result = FModule->PostKanne(true);
        reportPostResult(result);
        UpdateButtons();
        if (result != 0) return;
    }
    // In a run no new window is opened; this one closes once its entry is posted.
    if (ProcessMode) {
        closeWithoutQuestion();
        return;
    }
    // The new window opens before this one is given up, so if CloseKanne returns anything but 0
    // both stay open.
    desktop::OpenNewEntryWindow(FModule->Main, mdiArea());
    if (FModule->CloseKanne(true) == 0) closeWithoutQuestion();
}

// One command works both ways: a deleted entry is restored, one in any other state is deleted,
// each after its own question.
void TfmKanne::KustutaClick()
{
    if (!FModule) return;
    const int s = GetState();
    // Only these two states check the period; for others the deletion question comes straight
    // away.
    if (s == ksKehtiv || s == ksKustutatud) FModule->AssertPeriodOpen();
    if (s == ksKustutatud) {
        if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
                _(QStringLiteral("Kas taastame kustutatud kande kehtivuse?")), ui::mbYesNo)
            != ui::mrYes)
            return;
        if (FModule->RestoreKanne() != 0)
            ui::messageBox(
                ui::mtError, ui::titleError(), _(QStringLiteral("Kande taastamine ei õnnestunud")));
        else
            UpdateButtons();
        return;
    }
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
            _(QStringLiteral("Kas soovid kannet kustutada?")), ui::mbYesNo)
        != ui::mrYes)
        return;
    const int result = FModule->DeleteKanne();
    if (result != 0) {
        ui::messageBox(ui::mtError, ui::titleError(), FModule->GetResultText(result));
        UpdateButtons();
        return;
    }
    closeWithoutQuestion();
}

// The copy is made from the HEAD_ID, so an entry that has none yet cannot be copied this way.
void TfmKanne::KoopiaUuesAknasClick()
{
    if (!FModule || headInt("HEAD_ID") <= 0) return;
    desktop::OpenEntryCopy(FModule->Main, mdiArea(), headInt("HEAD_ID"), false);
}

// Tries three cases in order: the entry is already reversed, a window with its reversal is already
// open, or a new reversal must be begun. Only the last one checks the period and opens a copy,
// with true as the last argument where plain copies pass false.
void TfmKanne::StorneeriClick()
{
    if (!FModule) return;
    // The reversal links carry entry numbers: the one reversed and the one
    // reversing it.
    const int reversal = headInt("PARANDATUD_KANDEGA");
    // For entry 120 reversed by entry 135 this holds 135. Windows open by head id, not by entry
    // number, hence the step through validHeadIdOf.
    if (reversal > 0) {
        if (ui::messageBox(ui::mtInformation, ui::titleInformation(),
                _(QStringLiteral("Kanne on juba storneeritud !")) + QLatin1Char('\n')
                    + _(QStringLiteral("Kas näitame stornokannet ?")),
                ui::mbYesNo)
            == ui::mrYes)
            desktop::OpenEntryWindow(FModule->Main, mdiArea(), validHeadIdOf(reversal));
        return;
    }
    const int headId = headInt("HEAD_ID");
    const int kandeNr = headInt("KANDE_NR");
    // Goes through the widgets of the whole application, so a reversal is found whether its window
    // lies in the MDI area or stands alone.
    for (QWidget *w : QApplication::allWidgets()) {
        auto *other = qobject_cast<TfmKanne *>(w);
        if (!other || other == this || !other->isVisible() || other->headInt("PARANDUS_KANDELE") != kandeNr)
            continue;
        if (ui::messageBox(ui::mtInformation, ui::titleInformation(),
                _(QStringLiteral("Kande storneerimine on käimas !")) + QLatin1Char('\n')
                    + _(QStringLiteral("Näitame stornokannet ?")),
                ui::mbYesNo)
            == ui::mrYes) {
            other->FrameWindow()->raise();
            other->FrameWindow()->activateWindow();
        }
        // The first match ends the command whatever the answer, so a second reversal is not begun
        // beside an open one.
        return;
    }
    FModule->AssertPeriodOpen();
    desktop::OpenEntryCopy(FModule->Main, mdiArea(), headId, true);
}

void TfmKanne::KustutaRidaClick()
{
    if (!FModule) return;
    FModule->DeleteRida();
    UpdateButtons();
}

void TfmKanne::EelmineClick()
{
    if (!FModule) return;
    TMyHourGlass hourglass;
    FModule->GotoPrevKanne();
    UpdateButtons();
}

void TfmKanne::JargmineClick()
{
    if (!FModule) return;
    TMyHourGlass hourglass;
    FModule->GotoNextKanne();
    UpdateButtons();
}

// The entry number is read from the head, so the head must be open and hold a record.
void TfmKanne::AjaluguClick()
{
    if (!FModule || !FModule->quKandeHead.Active() || FModule->quKandeHead.IsEmpty()) return;
    const int headId = desktop::ChooseEntryVersion(
        this, registers::CompanyReadOnly() != 0, headInt("KANDE_NR"), &FModule->trKanne);
    // Zero or less means that no version was chosen.
    if (headId > 0) desktop::OpenEntryVersion(headId);
}

void TfmKanne::KopeeriClick()
{
    // The cast gives null for a null FModule too, so this one test also covers a missing module.
    if (!dynamic_cast<TdmKanneDesktop *>(FModule)) return;
    desktop::CopyEntryToBuffer(*FModule);
    UpdateButtons();
}

void TfmKanne::AsetaClick()
{
    if (!dynamic_cast<TdmKanneDesktop *>(FModule) || !entryEditing(GetState())
        || !desktop::EntryCopyBufferFull(*FModule))
        return;
    // Typed head values go into the data before the paste changes the entry.
    collectEdits();
    desktop::PasteEntryFromBuffer(*FModule);
    // Tells enterDokKuup to set the document date from the entry date once, even if the paste
    // brought a date.
    FRowsPasted = true;
    UpdateButtons();
    edKandeKuup->setFocus();
    edKandeKuup->selectAll();
}

// Accruals need a balanced entry with finished rows: open, not empty, and none in the middle of
// editing.
bool TfmKanne::accrualsAllowed()
{
    if (!FModule || !entryEditing(GetState())) return false;
    const db::DataSet &rows = FModule->quKandeRead;
    // The bound lets rounding remains through but not a whole cent: a difference of 0.004 passes,
    // 0.01 does not.
    return std::fabs(FModule->Summad.Vahe) < 0.0099 && rows.Active() && !rows.Editing() && !rows.IsEmpty();
}

void TfmKanne::AjatamiskandedClick()
{
    collectEdits();
    if (!accrualsAllowed()) return;
    // An empty answer and a result of 0 both pass without a report.
    const auto tulemus = desktop::AskAjatamiskanded(*FModule, this);
    // A refused period's entry stays open here, with the reason.
    if (tulemus && tulemus->Tulemus != 0) reportPostResult(tulemus->Tulemus);
    UpdateButtons();
}

void TfmKanne::KatkestaClick()
{
    if (!ProcessMode || !dynamic_cast<TdmKanneDesktop *>(FModule)) return;
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
            _(QStringLiteral("Kas katkestame masskonteerimise ?")), ui::mbYesNo)
        != ui::mrYes)
        return;
    // Asked by hand, because closeWithoutQuestion below skips it. Ownership is taken only after
    // both answers, so a refusal leaves the run as it was.
    if (!FormCloseQuery()) return;
    // Owning the module, the window ends the run when it goes.
    OwnsModule = true;
    closeWithoutQuestion();
}
