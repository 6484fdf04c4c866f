/*
 * Connects the person card windows to the main window and supplies the payroll program's own card
 * editor, whose saves and deletes refresh the employee list. Installation registers how card
 * windows are made, recognised and reloaded, fills the register links that open or create cards,
 * and adds the commands for the list, the classifiers, a new card and the net-to-gross calculator.
 * The menu commands are handed the main window, while the links and the editor read fmMainPalk
 * when they run.
 */
#include "programs/sindor/mainwin/palkaknad.h"

#include "common/registers/personcard.h"
#include "common/registers/personcardedit.h"
#include "common/registers/personcardlist.h"
#include "common/registers/registerlinks.h"
#include "common/shell/listtransbaas.h"
#include "payroll/isikwin/isikukaardidmdi.h"
#include "payroll/isikwin/isikuklassid.h"
#include "payroll/palkkalk/netostbruto.h"
#include "payroll/paydata/toopalkfirma.h"
#include "programs/sindor/mainwin/fmainpalk.h"

#include <QMdiSubWindow>

namespace
{

// The card editor of the payroll program: a saved or deleted card brings
// the open employee list up to date.
class TPalkIsikuKaart : public TfmIsikuKaartEdit
{
public:
    using TfmIsikuKaartEdit::TfmIsikuKaartEdit;

    // The base class does the work first; told() adds the refresh and passes the result on, so the
    // caller sees the base editor's own answer.
    bool SaveRecord() override { return told(TfmIsikuKaartEdit::SaveRecord()); }
    bool DeleteRecord(bool restore) override { return told(TfmIsikuKaartEdit::DeleteRecord(restore)); }

private:
    // A failed save or delete leaves the list as it was. With no card record loaded, IsikuKaartId
    // serves as the key, and the window names itself as the caller of the refresh.
    bool told(bool done)
    {
        // A new card has its key only once it is saved.
        if (done && fmMainPalk) fmMainPalk->RefreshIsikuKaardid(Card() ? Card()->CardId : IsikuKaartId, this);
        return done;
    }
};

int readerFlag()
{
    // Read at each call, so a card gets the flag in force when it is opened; without a main window
    // the answer is 0, not read-only.
    return fmMainPalk ? fmMainPalk->Lugeja : 0;
}

void newCard(TfmMainPalk &main, const QString &firstName)
{
    // A reader makes no cards.
    if (main.Lugeja) return;
    // Id and version of -1 with true ask for a new card; existing cards are opened with their own
    // id and version, false and an empty name.
    main.ShowMdiChild(new TPalkIsikuKaart(nullptr, -1, -1, true, firstName));
}

} // namespace

void InstallPalkAknad()
{
    registers::SetPayrollPersonCards(true);

    TPalkDocWindowKind cards;
    cards.Make = [](int id, int version) -> QWidget * {
        return new TPalkIsikuKaart(nullptr, id, version, false, QString(), readerFlag());
    };
    cards.Holds = [](QWidget &window, int id) {
        // The cast is to the base editor, so any editor derived from it counts. A window with no
        // card loaded matches no id.
        auto *card = qobject_cast<TfmIsikuKaartEdit *>(&window);
        return card && card->Card() && card->Card()->CardId == id;
    };
    cards.Reload = [](QWidget &window) {
        if (auto *card = qobject_cast<TfmIsikuKaartEdit *>(&window)) card->Refresh();
    };
    TfmMainPalk::InstallDocWindowKind(TPalkDocKind::IsikuKaart, std::move(cards));

    // A version chosen in a card's history opens beside the card: one
    // window per person and version.
    registers::Links().OpenPersonCard = [](int id, int version) {
        if (!fmMainPalk) return;
        // The match is on person and version, unlike Holds, which looks at the id alone: with
        // version 3 of card 7 open, asking for version 2 of card 7 opens a second window.
        for (QMdiSubWindow *sub : fmMainPalk->MdiArea->subWindowList())
            if (auto *card = qobject_cast<TfmIsikuKaartEdit *>(sub->widget());
                card && card->ShowsPerson(id, version)) {
                fmMainPalk->ShowMdiChild(card);
                return;
            }
        fmMainPalk->ShowMdiChild(new TPalkIsikuKaart(nullptr, id, version, false, QString(), readerFlag()));
    };
    registers::Links().NewPersonCard = [](const QString &firstName) {
        if (fmMainPalk) newCard(*fmMainPalk, firstName);
    };

    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(QStringLiteral("mnuAvaOtsiIsikuKaartClick"),
        [](TfmMainPalk &main) { main.ShowMdiChild(IsikuKaardidAken(main.Lugeja)); });
    TfmMainPalk::InstallDocListWindow(
        TPalkDocKind::IsikuKaart, []() -> TfmMDIListBaas * { return TfmIsikuKaardidMdi::Instance; });
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("Isikukaartideklassifikaatorid1Click"), [](TfmMainPalk &main) {
            // The list below works in a transaction taken from this data module, so without it
            // there is nothing to open.
            if (!dmTooPalkFirma) return;
            ShowListForm([] { return new TfmIsikuKaardiKlassid(nullptr); },
                dmTooPalkFirma->quIsiku_K_Klassid.transaction(), true, main.Lugeja, true, true);
        });
    // A function is passed, not a value, so the flag is asked for when needed; a value taken here
    // would stay as it was at installation.
    InstallIsikuKlassiValija([] { return readerFlag(); });
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("mnuUusIsikuKaartClick"), [](TfmMainPalk &main) { newCard(main, QString()); });
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("miNetostBrutoEE2018Click"), [](TfmMainPalk &main) {
            // The calculator hands its window to this callback, which places it in the MDI area;
            // no open company is asked for.
            TdlgNetostBrutoKalku::Show([&main](QWidget *window) { main.ShowMdiChild(window); });
        });
}
