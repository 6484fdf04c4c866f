/*
 * Keeps a program-wide table from a note's type text to its kind and runs a note from it. RunNote
 * fills the parameters dialog, shows it or accepts it unseen, copies its choices into a new module
 * and computes that module. The skip line in the parameter list decides whether the result ends in
 * a window or in the statement cache. A kind has to be registered before its note is run, since an
 * unknown type raises an error. The cache's makers take the same path with the skip line forced
 * on.
 */
#include "common/declarations/noterun.h"

#include "common/dbcore/maindata.h"
#include "common/declarations/noteparams.h"
#include "common/declarations/notesbase.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/mdihooks.h"
#include "common/statements/arucache.h"

#include <QHash>

namespace
{

// Built on first use, so a kind can be registered at any point of start-up, even from another
// file's static initialiser.
QHash<QString, TNoteKind> &noteKinds()
{
    static QHash<QString, TNoteKind> kinds;
    return kinds;
}

const QString kSkipKey = QStringLiteral("_SKIP_PARAMS_DIALOG");

} // namespace

void RegisterNoteKind(TNoteKind kind)
{
    // The key is copied out before the kind is handed over with std::move, so it can't be read
    // from an emptied struct.
    const QString type = kind.AruTyyp;
    noteKinds().insert(type, std::move(kind));
}

bool HasNoteKind(const QString &aruTyyp)
{
    return noteKinds().contains(aruTyyp);
}

TdmXbrlLisaBaas *RunNote(
    const QString &aruTyyp, QStringList *params, const std::function<void(QWidget *)> &showWindow)
{
    const auto found = noteKinds().constFind(aruTyyp);
    if (found == noteKinds().constEnd())
        throw EAppError(_(QStringLiteral("Aruanne ei ole selles programmis saadaval: ")) + aruTyyp);
    // A copy, because the dialog runs an event loop: a kind registered meanwhile could move or
    // replace the table's entry.
    const TNoteKind kind = *found;
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->CompanyOpen) return nullptr;

    bool skip = false;
    if (params) {
        const QString value = AruParamValue(*params, kSkipKey);
        if (!value.isEmpty()) {
            // Taken out before LoadParams sees the list. "1" and " 2 " skip the dialog; "0" and
            // "yes" are removed too but still show it.
            RemoveAruParam(*params, kSkipKey);
            bool isNumber = false;
            const int n = value.trimmed().toInt(&isNumber);
            skip = isNumber && n != 0;
        }
    }
    const QString caption = _(kind.Caption);
    const bool comparison
        = !params || AruParamValue(*params, QStringLiteral("cbVordlusPeriood")) == QLatin1String("true");

    TfmTytarSidusAruParams dialog(nullptr, comparison, aruTyyp, caption);
    dialog.LoadParams(params);
    if (skip) {
        // The date message has been shown: the note is not computed with
        // what the link brought.
        if (!dialog.AcceptUnseen())
            throw EAppError(_(QStringLiteral("Aruande parameetrid on vigased, aruannet ei arvutatud")));
    } else if (!dialog.Execute()) {
        return nullptr;
    }

    TMyHourGlassSQL wait;
    std::unique_ptr<TdmXbrlLisaBaas> module = kind.MakeModule(*dm);
    dialog.SaveParams(&module->AruParams, false);
    module->PerAlgus = dialog.PerAlgus();
    module->PerLopp = dialog.PerLopp();
    module->VordlusPeriood = comparison;
    if (comparison) {
        module->VPerAlgus = dialog.VPerAlgus();
        module->VPerLopp = dialog.VPerLopp();
    } else if (kind.VPDayBefore) {
        // With a report period from 1 January 2024 both dates become 31 December 2023, while
        // VordlusPeriood stays false.
        module->VPerAlgus = module->VPerLopp = dialog.PerAlgus() - 1;
    }
    module->YmardTapsus = dialog.YmardTapsus();
    module->EsitusValuuta = dialog.GetEsitusValuuta();
    if (skip && kind.HeadlessBeforeCalculate) module->Headless = true;

    // If the computation fails and freed stays false, the unique_ptr deletes the module as the
    // error passes through.
    bool freed = false;
    try {
        module->Calculate(&freed);
    } catch (...) {
        // A member of an open cache that failed is gone already.
        if (freed) (void)module.release();
        throw;
    }
    if (skip) {
        module->Headless = true;
        // Held by the open cache; without one nobody asks for it any more.
        TExtKujuAruCache *cache = KujuAruCache();
        // The key must lead to this very module. If it finds nothing or another module, ours is
        // deleted on the way out and the caller gets null.
        if (cache && cache->Find(TExtKujuAruCache::MakeKey(aruTyyp, 0, 0)) == module.get())
            return module.release();
        return nullptr;
    }
    // Taken before the move, after which module is empty.
    TdmXbrlLisaBaas *shown = module.get();
    QWidget *window = kind.MakeWindow(std::move(module), caption);
    if (auto *hooks = dynamic_cast<TfmMDIBaasHooks *>(window)) dialog.SaveParams(&hooks->GetTsKeys(), false);
    if (showWindow) showWindow(window);
    return shown;
}

void InstallNoteMakers()
{
    for (const QString &type : { QStringLiteral("XBRL_LISA_43"), QStringLiteral("XBRL_LISA_32") })
        SetKujuAruMaker(type,
            [](const QString &aruTyyp, qint32, qint32,
                const QStringList &params) -> std::unique_ptr<TdmCachedAruBaas> {
                // A program that has not registered the kind answers null here; RunNote would
                // raise an error instead.
                if (!HasNoteKind(aruTyyp)) return nullptr;
                QStringList list = params;
                SetAruParamValue(list, QStringLiteral("_SKIP_PARAMS_DIALOG"), QStringLiteral("1"));
                return std::unique_ptr<TdmCachedAruBaas>(RunNote(aruTyyp, &list, {}));
            });
}
