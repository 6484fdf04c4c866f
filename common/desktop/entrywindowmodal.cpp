/*
 * Runs the entry window inside a dialog, so that a caller can wait for it in ShowModal. Closing
 * goes through the dialog's done, which asks CloseAllowed; that runs the window's own
 * FormCloseQuery and FormClose, since it is the dialog that closes and not the window. The window
 * owns the dialog, although the dialog is its parent widget.
 */
#include "common/desktop/entrywindow.h"

#include "common/desktop/kannedesktop.h"
#include "common/registers/choosers.h"
#include "common/registers/currencies.h"
#include "common/shell/hourglass.h"
#include "platform/ui/uiservice.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The dialog the modal entry window runs in: every way of closing it (the
// window's "&Sobib", Esc, the title bar) meets the window's close question.
class TKanneModalDialog : public QDialog
{
public:
    explicit TKanneModalDialog(TfmKanneModal *window)
        : FWindow(window)
    {
    }
    // QDialog's accept and reject both end here, so one override guards them all. When closing is
    // refused the dialog simply stays open.
    void done(int result) override
    {
        if (FWindow->CloseAllowed()) QDialog::done(result);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // The event is ignored so that the title bar cannot close the dialog by itself; reject
        // leads to the question in done.
        event->ignore();
        reject();
    }

private:
    // Not owned; the window owns this dialog and outlives it.
    TfmKanneModal *FWindow;
};

} // namespace

TfmKanneModal::TfmKanneModal(TdmKanne *module)
    : TfmKanne(nullptr, false, module)
    , FDialog(std::make_unique<TKanneModalDialog>(this))
{
    setObjectName(QStringLiteral("fmKanneModal"));
    // The window belongs to its creator, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    pnInfo = new QFrame;
    pnInfo->setObjectName(QStringLiteral("pnInfo"));
    auto *info = new QHBoxLayout(pnInfo);
    lbInfo = new QLabel;
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    info->addWidget(lbInfo);
    ClientLayout()->addWidget(pnInfo);
    for (QPushButton *b :
        { btTyhista, btMuuda, btKoopia, btUus, btKustuta, btAjalugu, btEelmine, btJargmine }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    btKustutaRida->setVisible(true);
    if (MainMenu1) MainMenu1->setVisible(false);
    Dokument1->menuAction()->setVisible(false);
    // Hiding the menu would not be enough: a disabled action's shortcut does not fire, so Ctrl+Q,
    // for one, starts no reversal from here.
    for (QAction *action : Dokument1->actions())
        action->setEnabled(false);

    auto *layout = new QVBoxLayout(FDialog.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    FDialog->setWindowTitle(windowTitle());
    connect(this, &QWidget::windowTitleChanged, FDialog.get(), &QWidget::setWindowTitle);
    UpdateButtons();
}

TfmKanneModal::~TfmKanneModal()
{
    // The dialog holds the window; it must not delete it a second time.
    setParent(nullptr);
    FDialog.reset();
}

// Sets only the two buttons left in use; the others stay as the constructor left them.
void TfmKanneModal::UpdateButtons()
{
    const bool editing = entryEditing(GetState());
    const bool reader = registers::CompanyReadOnly() != 0;
    btSobib->setEnabled(editing && !reader);
    btKustutaRida->setEnabled(editing && !reader);
    UpdateCaption();
}

bool TfmKanneModal::SobibClick()
{
    if (!Module()) return false;
    TMyHourGlass hourglass;
    collectEdits();
    const int result = Module()->PostKanne(true);
    lbHint->setText(result == 0 || result == -15 ? QString() : Module()->GetResultText(result));
    UpdateButtons();
    // Called whatever the result, so after a refused posting CloseAllowed decides whether the
    // dialog goes. The return value tells only whether the entry was posted.
    FDialog->done(ui::mrOk);
    return result == 0;
}

void TfmKanneModal::FormClose()
{
    // Only the settings and the entry the user dropped: the module and the
    // window are the creator's.
    TfmMDIBaas::FormClose();
    dropEntryOnClose();
}

bool TfmKanneModal::CloseAllowed()
{
    // Starts as false, so that a close question ended by an exception counts as a refusal. A
    // failure in FormClose no longer changes the answer.
    bool canClose = false;
    guarded([&] { canClose = FormCloseQuery(); });
    if (canClose) guarded([&] { FormClose(); });
    return canClose;
}

int TfmKanneModal::ShowModal()
{
    return ui::execModal(FDialog.get());
}
