/*
 * Opens the register windows from the main menu and lets code outside the main window open person
 * cards through it. Most list items go through ShowRegister, which takes the read-only level from
 * the item's handler name, while the state code lists go through ShowStateCodes with a fixed
 * level. Person cards are MDI children instead of modal lists, and the read-only state they and
 * the choice lists follow is FReadOnly. InstallRegisterLinks puts closures over the window into
 * shared hooks, and RemoveRegisterLinks has to empty them before the window goes.
 */
#include "common/dbcore/maindata.h"
#include "common/registers/banks.h"
#include "common/registers/cashflowlists.h"
#include "common/registers/chartlist.h"
#include "common/registers/choosers.h"
#include "common/registers/classifiers.h"
#include "common/registers/companycodes.h"
#include "common/registers/companyform.h"
#include "common/registers/contracts.h"
#include "common/registers/countries.h"
#include "common/registers/faultysubaccounts.h"
#include "common/registers/partnerlist.h"
#include "common/registers/partnernotes.h"
#include "common/registers/partnersatellites.h"
#include "common/registers/periodlocks.h"
#include "common/registers/personcardedit.h"
#include "common/registers/personcardlist.h"
#include "common/registers/registerlinks.h"
#include "common/registers/simplelists.h"
#include "common/registers/subaccountsearch.h"
#include "common/registers/vatrateslist.h"
#include "common/shell/listtransbaas.h"
#include "platform/ui/uiservice.h"
#include "programs/rastel/mainwin/fmain.h"

namespace
{

// The register lists of "Baasa&ndmed": made over the base-data
// transaction in register mode with the read-only level of the item's rule,
// searched at once, shown modally and freed.
void ShowRegister(TfmMain &window, const QString &handler, const std::function<TfmListTransBaas *()> &make)
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    // Without a main data module or an open company database the click does nothing. The test
    // comes before make is handed on, so no list window is built over a closed connection.
    if (!dm || !dm->dbFirma.Connected()) return;
    ShowListForm(make, &dm->trBaasAndmed, true, window.ListReadOnly(handler), true, true);
}

// The card editor as the main window finds it among its children.
class TPersonCardEditor : public TfmIsikuKaartEdit, public TfmMain::TPersonCardWindow
{
public:
    using TfmIsikuKaartEdit::TfmIsikuKaartEdit;
    // FindMDIChild casts each window to TPersonCardWindow and asks this question, which is how an
    // open card is found again. The answer comes from the editor base; the qualified name is
    // needed, since a plain ShowsPerson call would come back here and recurse without end.
    bool ShowsPerson(int personId, int cardKey) const override
    {
        return TfmIsikuKaartEdit::ShowsPerson(personId, cardKey);
    }
};

// The state-accounting code lists: read-only browses of the codes the state
// publishes, in their own transaction.
void ShowStateCodes(const std::function<TfmListTransBaas *()> &make)
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    // The null transaction leaves the list to its own, and the fixed level 1 keeps it read-only
    // whatever the item or company allows. An open company is still required by the test above.
    ShowListForm(make, nullptr, false, 1, true, true);
}

} // namespace

// The closures hold this window and read FReadOnly when they are called, not when they are
// installed, so a later change of the company's mode takes effect without installing them again.
void TfmMain::InstallRegisterLinks()
{
    // The choice lists open in the company's read-only mode as this window
    // holds it.
    registers::SetCompanyReadOnlySource([this] { return FReadOnly; });
    // OpenPersonCard calls this only after FindMDIChild has found no window for the same person
    // and card. The editor gets no parent here; ShowMDIChild then puts it into a frame of the MDI
    // area.
    PersonCardFactory = [this](int personId, int cardKey) -> QWidget * {
        return new TPersonCardEditor(nullptr, personId, cardKey, false, QString(), FReadOnly);
    };
    registers::Links().OpenPersonCard
        = [this](int personId, int cardKey) { OpenPersonCard(personId, cardKey); };
    registers::Links().NewPersonCard = [this](const QString &firstName) {
        if (FReadOnly) return;
        // The pair -1, -1 with true asks for a new card, unlike the factory's false for an
        // existing one. No open window is looked for first, so two calls give two editors.
        ShowMDIChild(new TPersonCardEditor(nullptr, -1, -1, true, firstName));
    };
}

// Undoes each assignment of InstallRegisterLinks, because the closures would otherwise keep
// pointing to a destroyed window. With the factory empty, OpenPersonCard can still bring an open
// card forward but returns quietly when it would have to make one.
void TfmMain::RemoveRegisterLinks()
{
    registers::SetCompanyReadOnlySource({});
    PersonCardFactory = {};
    registers::Links().OpenPersonCard = {};
    registers::Links().NewPersonCard = {};
}

void TfmMain::mnuAvaOtsiIsikuKaartClick()
{
    registers::ShowIsikuKaardidList(ListReadOnly(QStringLiteral("mnuAvaOtsiIsikuKaartClick")));
}

void TfmMain::mnuUusIsikuKaartClick()
{
    // A reader makes no cards.
    if (FReadOnly) return;
    ShowMDIChild(new TPersonCardEditor(nullptr, -1, -1, true, QString()));
}

void TfmMain::Lepingud1Click()
{
    // The string is the key under which ListReadOnly finds the item's rule, and the compiler does
    // not tie it to the method name. When a handler is renamed, the string and the rule must stay
    // in step.
    ShowRegister(*this, QStringLiteral("Lepingud1Click"), [] { return new TfmLepingudList(nullptr); });
}

void TfmMain::Projektid1Click()
{
    ShowRegister(*this, QStringLiteral("Projektid1Click"), [] { return new TfmProjektidList(nullptr); });
}

void TfmMain::Kontoplaan1Click()
{
    ShowRegister(*this, QStringLiteral("Kontoplaan1Click"), [] { return new TfmKontoplaanListAK(nullptr); });
}

void TfmMain::Dokumenditbid1Click()
{
    ShowRegister(
        *this, QStringLiteral("Dokumenditbid1Click"), [] { return new TfmDokTypesList(nullptr, false); });
}

void TfmMain::Pangad1Click()
{
    ShowRegister(*this, QStringLiteral("Pangad1Click"), [] { return new TfmPangad(nullptr); });
}

void TfmMain::mnuSoiduAutodClick()
{
    ShowRegister(*this, QStringLiteral("mnuSoiduAutodClick"), [] { return new TfmSoiduAutodList(nullptr); });
}

void TfmMain::PartneridClick()
{
    ShowRegister(*this, QStringLiteral("PartneridClick"), [] { return new TfmPartneridList(nullptr); });
}

void TfmMain::Haigedallkontod1Click()
{
    ShowRegister(
        *this, QStringLiteral("Haigedallkontod1Click"), [] { return new TfmHaigedAllkontod(nullptr); });
}

void TfmMain::mnuPartneriteSeostamine1Click()
{
    registers::ShowSeostamataPartnerid(this);
}

void TfmMain::mnuAllkontodKontotaClick()
{
    // A browse of every account's sub-accounts: nothing is chosen from it.
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    // The level is a fixed 1, so no handler name or item rule takes part, and register mode is
    // off, unlike in ShowRegister.
    ShowListForm([] { return new TfmAKKontotaListEx(nullptr); }, &dm->trBaasAndmed, false, 1, false, true);
}

void TfmMain::Rahavoogudeklassifikaatorid1Click()
{
    ShowRegister(*this, QStringLiteral("Rahavoogudeklassifikaatorid1Click"),
        [] { return new TfmRVKlassListFirma(nullptr); });
}

void TfmMain::mnuPohivaraKlassifListClick()
{
    ShowRegister(*this, QStringLiteral("mnuPohivaraKlassifListClick"),
        [] { return new TfmPVKlassListFirma(nullptr); });
}

void TfmMain::Omakapitaliklassifikaatorid1Click()
{
    ShowRegister(*this, QStringLiteral("Omakapitaliklassifikaatorid1Click"),
        [] { return new TfmOmaKapitKlassListFirma(nullptr); });
}

void TfmMain::Objekti1Click()
{
    ShowRegister(*this, QStringLiteral("Objekti1Click"), [] { return new TfmObjKlList(nullptr); });
}

void TfmMain::Tegevusalaklassifikaatorid1Click()
{
    ShowRegister(*this, QStringLiteral("Tegevusalaklassifikaatorid1Click"),
        [] { return new TfmFirTegevusalad(nullptr); });
}

void TfmMain::EMTAKklassifikaatorid1Click()
{
    ShowRegister(
        *this, QStringLiteral("EMTAKklassifikaatorid1Click"), [] { return new TfmFirEMTAKID(nullptr); });
}

void TfmMain::Allikad1Click()
{
    // No handler name is passed for the four state code items, as their level does not depend on a
    // rule.
    ShowStateCodes([] { return new TfmRRmtpAllikad(nullptr); });
}

void TfmMain::Tegevusalad1Click()
{
    ShowStateCodes([] { return new TfmRRmtpTegAlad(nullptr); });
}

void TfmMain::Rahavookoodid1Click()
{
    ShowStateCodes([] { return new TfmRRmtpRvKoodid(nullptr); });
}

void TfmMain::Tehingupartnerid1Click()
{
    ShowStateCodes([] { return new TfmRRmtpTehPartnerid(nullptr); });
}

void TfmMain::mnuOmaFirmagaSeotudPartneridClick()
{
    ShowRegister(*this, QStringLiteral("mnuOmaFirmagaSeotudPartneridClick"),
        [] { return new TfmSeotudPartnList(nullptr); });
}

void TfmMain::Firmaandmed1Click()
{
    // The callback runs the bank accounts menu command itself, so accounts opened from the company
    // form get the read-only level of the Pangakontod1Click item, just as from the menu.
    registers::ShowAktiivneFirma(this, [this] { Pangakontod1Click(); });
}

void TfmMain::Pangakontod1Click()
{
    registers::ShowFirPangaKontod(this, ListReadOnly(QStringLiteral("Pangakontod1Click")));
}

void TfmMain::mnuPerioodideLukustamineClick()
{
    // The lock rights are checked at every change, not when it opens.
    registers::ShowFirPerLukust(this);
}

void TfmMain::mnuKMMaaradClick()
{
    ShowRegister(*this, QStringLiteral("mnuKMMaaradClick"), [] { return new TfmKMMaaradList(nullptr); });
}

void TfmMain::Riigid1Click()
{
    // The countries are looked at, not chosen.
    registers::ChooseRiik(QString(), false);
}
