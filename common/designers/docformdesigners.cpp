/*
 * Builds the designer windows for the warehouse and cash documents' screen forms and carries their
 * descriptions between widgets, files and database rows. StoreHeader copies the option boxes into
 * the description and ShowHeader copies them back, each passing on to its base class for the rest.
 * The two menu windows share the save helpers in the unnamed namespace: one writes to the
 * description's present place, one to a place the user picks, and one answers the close question.
 * Window.Keeper is the state they share: it tells where the description lives, so its old values
 * must be read before a save moves it. OpenScreenFormDesigner picks the window by document class
 * and loads the description into it.
 */
#include "common/designers/docformdesigners.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/translinks.h"
#include "common/designers/descchoosers.h"
#include "common/docdesc/builtinforms.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include "platform/rtl/hooks.h"
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

TScreenFormDesignerLinks &ScreenFormDesignerLinks()
{
    // Created on the first call, so the links exist whichever code asks for them first. Callers
    // get a reference to the one shared object, and assigning a member installs that link for both
    // windows.
    static TScreenFormDesignerLinks links;
    return links;
}

// The main window installs them as the program starts.
static const rtl::THookList screenDesignerHooks(QStringLiteral("designers"),
    { { "ScreenFormDesignerLinks().DescriptionsChanged",
        [] { return bool(ScreenFormDesignerLinks().DescriptionsChanged); } } });

namespace
{

QCheckBox *makeOptionBox(QWidget *owner, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, owner);
    box->setObjectName(QLatin1String(name));
    return box;
}

// --- saving, shared by the two windows -------------------------------------------------

void notifyScreenFormSaved(QWidget *sender)
{
    // An uninstalled link is an empty std::function, and calling one would throw, hence the test.
    if (const auto &changed = ScreenFormDesignerLinks().DescriptionsChanged) changed(sender);
}

// "Salvesta": the file, the open company's row, or (for an administrator,
// after a question) the common row.
bool saveScreenFormHome(TfmDokFormDesc &window, bool admin)
{
    TStorageKeeper &keeper = *window.Keeper;
    // The qualified name switches off virtual dispatch, so the base class's file save runs
    // whatever the window's own class declares. Files need neither the administrator's right nor a
    // question.
    if (keeper.InFile()) return window.TfmDokFormDesc::Save();
    if (!keeper.HasLocation()) {
        ui::ShowError(DescSaveStatusText(TDescSaveStatus::NoLocation, TDescKind::ScreenForm));
        return false;
    }
    bool saved = false;
    if (keeper.Place() == TDescPlace::Company) {
        // A row of another company's database is not this window's to
        // write; "Salvesta nimega" still is.
        if (!keeper.IsOpenCompanyRow()) return false;
        saved = window.SaveToDatabase(TDescPlace::Company, keeper.RecordId);
    } else {
        if (!admin) {
            ui::ShowError(DescSaveStatusText(TDescSaveStatus::CommonNotAllowed, TDescKind::ScreenForm));
            return false;
        }
        if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
                _(QStringLiteral("Kirjutame keskbaasi vormi üle?")), ui::mbOKCancel)
            != ui::mrOk)
            return false;
        saved = window.SaveToDatabase(TDescPlace::Common, keeper.RecordId);
    }
    // Only a completed write is announced; a refusal, a cancelled question or a failed save leaves
    // the rest of the program untouched.
    if (saved) notifyScreenFormSaved(&window);
    return saved;
}

// The row of the document class in the database that the user picks in
// the screen-form chooser, or adds there; none when the user gave up.
std::optional<qint32> chooseScreenFormRow(TfmDokFormDesc &window, TDescPlace place)
{
    // An installed chooser replaces the dialog entirely, and its answer is passed on as it comes.
    if (const auto &choose = ScreenFormDesignerLinks().ChooseRow)
        return choose(&window, window.GetDokKlass(), place);
    TfmValiEkrVorm chooser(
        &window, window.GetDokKlass(), 0, 1, &window.Storage().TransactionOf(place), nullptr);
    // OK alone is not enough: without a positive id there is no row to write to, so that also
    // counts as giving up.
    if (ui::execModal(&chooser) != ui::mrOk || chooser.ChosenId <= 0) return std::nullopt;
    return chooser.ChosenId;
}

// "Salvesta nimega": a file, or a row of either database that the user
// chooses; a common description saved as the company's own offers to move
// the company's transaction kinds to the new row.
bool saveScreenFormElsewhere(TfmDokFormDesc &window, bool admin, int target)
{
    if (target == 1) return window.TfmDokFormDesc::SaveAs();
    // Any number but 1, 2 or 3 is a programming error, not a user's choice. The exception reaches
    // the menu action's handler, which displays it.
    if (target != 2 && target != 3) throw EAppError(QStringLiteral("Ootamatu iKuhu väärtus"));
    // Tested before the chooser opens, so that a user without the right is not asked to pick a row
    // that could not be written.
    if (target == 3 && !admin) {
        ui::ShowError(DescSaveStatusText(TDescSaveStatus::CommonNotAllowed, TDescKind::ScreenForm));
        return false;
    }
    const TDescPlace place = target == 2 ? TDescPlace::Company : TDescPlace::Common;
    // The modal choice is finished before the two write transactions below are created, so neither
    // is held open while the user thinks.
    const std::optional<qint32> id = chooseScreenFormRow(window, place);
    if (!id) return false;

    TStorageKeeper &keeper = *window.Keeper;
    // An empty company code on a description that has a place marks it as not belonging to a
    // company. For example, when common row 40 is saved into company row 7, relink is true and
    // oldId is 40; after the save keeper.RecordId names the new row, and the links are moved from
    // 40 to 7. These values must therefore be taken before SaveToDatabase.
    const bool relink = target == 2 && keeper.HasLocation() && keeper.CompanyCode.isEmpty();
    const qint32 oldId = keeper.RecordId;
    const QString caption = window.windowTitle();

    // The row and the kinds moved to it are one unit of work: when either
    // fails, both databases and the window's place stay as they were.
    db::Transaction trCommon(&dmMainData->dbMainData);
    db::Transaction trCompany(&dmMainData->dbFirma);
    trCommon.Params = db::ReadCommittedWait();
    trCompany.Params = db::ReadCommittedWait();
    // A copy, not a reference: the save changes the keeper in place, and the handler below needs
    // the earlier state to put back.
    const TStorageKeeper before = keeper;
    const bool wasModified = window.Modified;
    bool saved = false;
    bool moved = false;
    try {
        // The scopes are declared inside the try block so that they are destroyed before the
        // handler runs. The error box then does not appear while the transactions are still in
        // progress.
        db::TransactionScope common(trCommon);
        db::TransactionScope company(trCompany);
        TDescStorage storage(trCommon, trCompany);
        saved = window.SaveToDatabase(storage, place, *id);
        if (saved && relink && oldId != 0)
            moved = dmMainData->TransLinks->PropagateDescriptionLinks(
                TfmDokFormDesc::StorageKind(), oldId, caption, keeper.RecordId, trCompany);
        if (saved) {
            common.commit();
            company.commit();
        }
    } catch (...) {
        // When saved is true, the window already took on the new place before a later step threw,
        // so place, modified flag and caption are put back together. Otherwise the window would
        // claim to be stored in a row that was not kept.
        if (saved) {
            keeper = before;
            window.Modified = wasModified;
            window.UpdateCaption();
        }
        ShowDescNotSaved();
        return false;
    }
    if (!saved) return false;
    notifyScreenFormSaved(&window);
    // The flag stays false whenever no links were moved, which includes every save into the common
    // database and a company description saved into another company row. The save still counts as
    // successful.
    if (!moved)
        ui::ShowWarning(
            _(QStringLiteral("Uude kohta salvestatud vormide kasutuselevõtt ei toimu automaatselt. "
                             "\nVali vajalike tehinguliikide juures uus vorm käsitsi!")));
    return true;
}

bool userIsAdmin()
{
    // Before the main data module exists nobody counts as an administrator.
    return dmMainData && dmMainData->UserIsAdmin;
}

// The yes to the close question of the windows: their own place, database
// rows included.
bool saveScreenFormForClose(TfmDokFormDesc &window)
{
    // "Salvesta" passes over a row of another company's database in silence;
    // closing tells why the window stays.
    const TStorageKeeper &keeper = *window.Keeper;
    // The order matters: a description in a file passes without its database place being looked
    // at.
    if (!keeper.HasLocation()
        || (!keeper.InFile() && keeper.Place() == TDescPlace::Company && !keeper.IsOpenCompanyRow())) {
        window.ShowNoPlaceToSave();
        return false;
    }
    // This can still return false, for instance when the user declines to overwrite the common
    // form.
    return saveScreenFormHome(window, userIsAdmin());
}

// A template because the two window classes have no common base that declares Save(bool) and
// SaveAs(bool, int). The window must already have its Dokument1 menu.
template <class Window> void buildScreenFormSaveMenu(Window &window)
{
    QMenu *menu = window.Dokument1;
    auto item = [&window](QMenu *in, const char *name, const QString &text, std::function<void()> action) {
        QAction *a = in->addAction(text);
        a->setObjectName(QLatin1String(name));
        // The window is also the connection's context object, so Qt drops the connection when the
        // window goes and the captured reference is not used after that. Exceptions are caught
        // here because they must not travel through Qt's signal delivery.
        QObject::connect(a, &QAction::triggered, &window, [&window, action] {
            try {
                action();
            } catch (...) {
                ui::showCurrentException();
            }
        });
        return a;
    };
    // The administrator's right is looked up at each click, not when the menu is built, so a later
    // change of user rights takes effect.
    window.Salvesta1
        = item(menu, "Salvesta1", QStringLiteral("Salvesta"), [&window] { window.Save(userIsAdmin()); });
    window.Salvestanimega1 = menu->addMenu(QStringLiteral("Salvesta nimega"));
    window.Salvestanimega1->setObjectName(QStringLiteral("Salvestanimega1"));
    // The last argument is the target number that saveScreenFormElsewhere expects: 2 here, 3 for
    // the common database and 1 for a file.
    window.Firmaamdmebaasi1 = item(window.Salvestanimega1, "Firmaamdmebaasi1",
        QStringLiteral("Firma  andmebaasi"), [&window] { window.SaveAs(userIsAdmin(), 2); });
    window.ldisesseandmebaasi1 = item(window.Salvestanimega1, "ldisesseandmebaasi1",
        QStringLiteral("Üldisesse andmebaasi"), [&window] { window.SaveAs(userIsAdmin(), 3); });
    window.Faili1 = item(window.Salvestanimega1, "Faili1", QStringLiteral("Faili"),
        [&window] { window.SaveAs(userIsAdmin(), 1); });
}

} // namespace

// --- the warehouse-document designer ------------------------------------------------------

TfmLDokFormDesc::TfmLDokFormDesc(QWidget *parent)
    : TfmDokFormDesc1(parent)
{
    setObjectName(QStringLiteral("fmLDokFormDesc"));
    setWindowTitle(QStringLiteral("Laodokumendi vormikirjeldus"));
    cbMuudabLadu = makeOptionBox(this, "cbMuudabLadu", QStringLiteral("Muudab ladu"));
    cbMuudabBronni = makeOptionBox(this, "cbMuudabBronni", QStringLiteral("Muudab bronni"));
    cbYmarda = makeOptionBox(this, "cbYmarda", QStringLiteral("Ümarda"));
    cbTahabTasumist = makeOptionBox(this, "cbTahabTasumist", QStringLiteral("Tahab tasumist"));
    cbTahabLaekumist = makeOptionBox(this, "cbTahabLaekumist", QStringLiteral("Tahab laekumist"));
    auto *options = new QHBoxLayout;
    for (QCheckBox *box : { cbMuudabLadu, cbMuudabBronni, cbYmarda, cbTahabTasumist, cbTahabLaekumist })
        options->addWidget(box);
    options->addStretch();
    RightLayout()->insertLayout(1, options);
    // The clicked signal fires for user actions but not for setChecked, so filling the boxes in
    // ShowHeader does not mark the description as modified. With toggled it would.
    connect(cbYmarda, &QCheckBox::clicked, this, [this] { cbYmardaClick(); });
    connect(cbTahabTasumist, &QCheckBox::clicked, this, [this] { cbTahabTasumistClick(); });
    connect(cbTahabLaekumist, &QCheckBox::clicked, this, [this] { cbTahabLaekumistClick(); });
    connect(cbMuudabLadu, &QCheckBox::clicked, this, [this] { cbMuudabClick(); });
    connect(cbMuudabBronni, &QCheckBox::clicked, this, [this] { cbMuudabClick(); });
    // Must come last: the boxes that ShowHeader writes to exist by now, and virtual calls made
    // from this constructor reach this class's overrides, which they would not from a base
    // constructor.
    InitDescription();
}

std::unique_ptr<TDocFormDesc> TfmLDokFormDesc::CreateDescription()
{
    // Form() casts FormDesc to LDokForm without a check, so the object made here must be an
    // LDokForm or a class derived from it.
    return std::make_unique<LDokForm>();
}

void TfmLDokFormDesc::StoreHeader()
{
    LDokForm &form = Form();
    form.MuudabLadu = cbMuudabLadu->isChecked();
    form.MuudabBronni = cbMuudabBronni->isChecked();
    form.Ymarda = cbYmarda->isChecked();
    form.TahabTasumist = cbTahabTasumist->isChecked();
    form.TahabLaekumist = cbTahabLaekumist->isChecked();
    TfmDokFormDesc1::StoreHeader();
}

void TfmLDokFormDesc::ShowHeader()
{
    const LDokForm &form = Form();
    cbMuudabLadu->setChecked(form.MuudabLadu);
    cbMuudabBronni->setChecked(form.MuudabBronni);
    cbYmarda->setChecked(form.Ymarda);
    cbTahabTasumist->setChecked(form.TahabTasumist);
    cbTahabLaekumist->setChecked(form.TahabLaekumist);
    TfmDokFormDesc1::ShowHeader();
}

void TfmLDokFormDesc::MakeDefaultForKind(int kind)
{
    // Cleared first so that nothing of the previous description is left among the defaults;
    // ShowAll then brings the widgets into line with the new content.
    Form().Clear();
    Form().MakeDefault(kind);
    ShowAll();
}

void TfmLDokFormDesc::cbYmardaClick()
{
    Modified = true;
    UpdateButtons();
}

void TfmLDokFormDesc::cbTahabTasumistClick()
{
    Modified = true;
    // Payment and receipt exclude each other, but both may be off. With receipt ticked, ticking
    // payment clears receipt; unticking payment leaves receipt as it is. The setChecked call emits
    // no clicked signal, so the two handlers do not call each other.
    if (cbTahabTasumist->isChecked()) cbTahabLaekumist->setChecked(false);
}

void TfmLDokFormDesc::cbTahabLaekumistClick()
{
    Modified = true;
    if (cbTahabLaekumist->isChecked()) cbTahabTasumist->setChecked(false);
}

void TfmLDokFormDesc::cbMuudabClick()
{
    // Every switch of the kind is a change of the description, so that
    // closing asks about it like about the other switches.
    Modified = true;
}

// --- the cash-document designer ------------------------------------------------------------

TfmRDokFormDesc::TfmRDokFormDesc(QWidget *parent)
    : TfmDokFormDesc(parent)
{
    setObjectName(QStringLiteral("fmRDokFormDesc"));
    setWindowTitle(QStringLiteral("Kassadokumendi ekraanivormi kirjeldus"));
    cbSularaha = makeOptionBox(this, "cbSularaha", QStringLiteral("Sularaha"));
    // Puts the caption to the left of the box.
    cbSularaha->setLayoutDirection(Qt::RightToLeft);
    auto *options = new QHBoxLayout;
    options->addWidget(cbSularaha);
    options->addStretch();
    RightLayout()->insertLayout(1, options);
    connect(cbSularaha, &QCheckBox::clicked, this, [this] { cbSularahaClick(); });
    InitDescription();
}

std::unique_ptr<TDocFormDesc> TfmRDokFormDesc::CreateDescription()
{
    // The unchecked cast in this class's Form() relies on this type.
    return std::make_unique<RDokForm>();
}

void TfmRDokFormDesc::StoreHeader()
{
    Form().Sularaha = cbSularaha->isChecked();
    TfmDokFormDesc::StoreHeader();
}

void TfmRDokFormDesc::ShowHeader()
{
    cbSularaha->setChecked(Form().Sularaha);
    TfmDokFormDesc::ShowHeader();
}

void TfmRDokFormDesc::MakeDefault()
{
    Form().Clear();
    Form().MakeDefault();
    ShowAll();
}

void TfmRDokFormDesc::cbSularahaClick()
{
    Modified = true;
}

// --- the windows -------------------------------------------------------------------------------

TfmLDokFormDescTP::TfmLDokFormDescTP(QWidget *parent)
    : TfmLDokFormDesc(parent)
{
    setObjectName(QStringLiteral("fmLDokFormDescTP"));
    setWindowTitle(QStringLiteral("Laodokument"));
    // Runs after the base constructors, which must have created the Dokument1 menu that the save
    // commands are added to.
    buildScreenFormSaveMenu(*this);
}

bool TfmLDokFormDescTP::Save(bool admin)
{
    return saveScreenFormHome(*this, admin);
}

bool TfmLDokFormDescTP::SaveAs(bool admin, int target)
{
    return saveScreenFormElsewhere(*this, admin, target);
}

bool TfmLDokFormDescTP::SaveForClose()
{
    return saveScreenFormForClose(*this);
}

TfmRDokFormDescTP::TfmRDokFormDescTP(QWidget *parent)
    : TfmRDokFormDesc(parent)
{
    setObjectName(QStringLiteral("fmRDokFormDescTP"));
    setWindowTitle(QStringLiteral("Kassadokument"));
    buildScreenFormSaveMenu(*this);
}

bool TfmRDokFormDescTP::Save(bool admin)
{
    return saveScreenFormHome(*this, admin);
}

bool TfmRDokFormDescTP::SaveAs(bool admin, int target)
{
    return saveScreenFormElsewhere(*this, admin, target);
}

bool TfmRDokFormDescTP::SaveForClose()
{
    return saveScreenFormForClose(*this);
}

// --- opening -------------------------------------------------------------------------------------

std::unique_ptr<TfmDokFormDesc> OpenScreenFormDesigner(int ownMarker, int formId, int dokKlass)
{
    std::unique_ptr<TfmDokFormDesc> window;
    // The numbers match GetDokKlass of the two windows. Another class, such as 3, returns before a
    // window is created or a database is read.
    if (dokKlass == 1)
        window = std::make_unique<TfmRDokFormDescTP>();
    else if (dokKlass == 2)
        window = std::make_unique<TfmLDokFormDescTP>();
    else
        return nullptr;
    const TDescPlace place = ownMarker == 1 ? TDescPlace::Common : TDescPlace::Company;
    // On a failed load the unique_ptr destroys the half-prepared window, so the caller gets either
    // a loaded window or none.
    if (!window->LoadFromDatabase(place, formId, 0)) return nullptr;
    return window;
}
