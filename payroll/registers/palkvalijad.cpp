/*
 * Ties the payroll kinds of the finder to the windows in which the user picks a row. A register
 * with a form of its own goes through chooseFromList, which searches the typed text before the
 * form is shown; a plain dataset goes through chooseSimple, which wraps it in a general selection
 * list. Both return the chosen code and leave the name and any extra values in the call; an empty
 * code means that the window was not confirmed. The datasets and the read-only flag are looked up
 * when a chooser runs, so installing the choosers opens no data.
 */
#include "payroll/registers/palkvalijad.h"

#include "common/finders/otsija.h"
#include "common/registers/selectionlists.h"
#include "common/shell/language.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/paydata/payregisters.h"
#include "payroll/paydata/toopalk.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/registers/palkregistrid.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QLineEdit>
#include <memory>

namespace
{

// The callback lives in a function static, made on first use, so no order of initialisation
// between source files matters.
std::function<int()> &readOnlySource()
{
    static std::function<int()> source;
    return source;
}

// Asked anew for each list chooseFromList makes, so a change of company shows in the next list; 0
// without a callback, the same as the lists' own default.
int readOnlyNow()
{
    return readOnlySource() ? readOnlySource()() : 0;
}

bool hasRows(const TfmListBaas &list)
{
    // The order of the tests counts: IsEmpty is asked of an existing, open dataset.
    const db::DataSet *ds = list.GetDataSet();
    return ds && ds->Active() && !ds->IsEmpty();
}

// Searches the typed text as a code (when the call asks for one) and, when
// that finds nothing, as a name.
void searchTyped(TfmPalkRegistriList &list, const finders::TChooserCall &call,
    const std::function<void()> &afterCodeSearch = {})
{
    const QString text = call.text.trimmed();
    bool found = false;
    // An empty text, or a call that does not ask for a code, goes straight to the name search
    // below.
    if (!text.isEmpty() && call.byCode) {
        list.edKood->setText(text);
        list.RunQuery(false);
        // The hook runs between the search and the row check, so a filter it switches decides what
        // hasRows then sees.
        if (afterCodeSearch) afterCodeSearch();
        found = hasRows(list);
        if (found) list.edKood->setFocus();
    }
    if (!found) {
        // The code that found nothing is taken out first, so that the second search goes by the
        // name alone.
        list.edKood->clear();
        list.edNimi->setText(text);
        list.edNimi->setFocus();
        list.RunQuery(false);
    }
}

// Runs one register form as a chooser. The prepare step comes before the first search, so a
// restriction set there is in place for it; the answer step runs after a confirmed choice, while
// the list still exists to be read.
template <class List>
QString chooseFromList(finders::TChooserCall &call, const std::function<void(List &)> &prepare = {},
    const std::function<void(List &)> &answer = {})
{
    // The list has no owner widget, so this pointer alone deletes it, on a cancelled choice and on
    // an exception too.
    std::unique_ptr<List> list(TfmListBaas::NewList<List>(nullptr, call.transaction, readOnlyNow()));
    if (prepare) prepare(*list);
    // The branch must be chosen at compile time: its body binds the list to TfmTooYhikud, which
    // does not compile for the other list types.
    if constexpr (std::is_same_v<List, TfmTooYhikud>) {
        TfmTooYhikud &units = *list;
        searchTyped(units, call, [&units, &call] {
            const QString typed = call.text.trimmed();
            // The code search finds codes that begin with the text, so having rows is not enough:
            // typing "KM" and standing on "KMH" still counts as missed, while "km" for "KM" does
            // not.
            const auto missed = [&] {
                return !hasRows(units) || units.GetTooYhikKood().compare(typed, Qt::CaseInsensitive) != 0;
            };
            if (!missed() || !units.IsFiltered()) return;
            // An inactive unit typed by its code is still the one meant.
            units.SetAinultAktiivsed(false);
            // The code is not among the inactive units either, so the list goes back to active
            // units.
            if (missed()) units.SetAinultAktiivsed(true);
        });
    } else {
        searchTyped(*list, call);
    }
    if (ui::execModal(list.get()) != ui::mrOk) return QString();
    call.name = list->ResultName;
    if (answer) answer(*list);
    return list->ResultCode;
}

// Shows a ready dataset in the general selection list. The dataset and the detail dataset stay the
// caller's; extra2 names a field whose trimmed value goes back in extraOut2.
QString chooseSimple(finders::TChooserCall &call, db::DataSet &dataSet, const QString &caption,
    const char *key, const char *name, const QString &section = QString(), db::DataSet *detail = nullptr,
    const QString &detailCaption = QString(), const char *extra2 = nullptr)
{
    TfmLihtValikuList list(nullptr, &dataSet, caption, QLatin1String(key), QLatin1String(name),
        call.text.trimmed(), true, section, detail, detailCaption);
    // The list is made directly here, not through NewList, so this step is called by hand and must
    // come before the window is shown.
    list.AfterConstruction();
    if (ui::execModal(&list) != ui::mrOk) return QString();
    call.name = list.ResultName;
    // The value is read from the dataset's current row after the window has closed, so the dataset
    // must still stand on the chosen row.
    if (extra2 && dataSet.Active() && !dataSet.IsEmpty())
        call.extraOut2 = dataSet.FieldByName(QLatin1String(extra2))->AsString().trimmed();
    return list.ResultCode;
}

// Registrid raises when no registers are made, so a missing register shows as an exception when a
// chooser runs, not at installation.
TdmTooPalk &base()
{
    return TfmPalkRegistriList::Registrid().Registrid;
}

} // namespace

void InstallPalgaValijad(std::function<int()> readOnly)
{
    readOnlySource() = std::move(readOnly);
    using K = TdmOtsijaPalk;
    // The context key becomes the list's restriction before the search; the two extra values are
    // read from the list after the choice.
    finders::InstallChooser(K::TooTasuLiik, [](finders::TChooserCall &call) {
        return chooseFromList<TfmTooTasuLiigid>(
            call, [&call](TfmTooTasuLiigid &list) { list.Restriction = call.contextKey; },
            [&call](TfmTooTasuLiigid &list) {
                call.extraOut1 = list.ChosenPSeadKood;
                call.extraOut2 = QString::number(list.ChosenSisaldubPuhkuses);
            });
    });
    finders::InstallChooser(
        K::TLPeatumLiik, [](finders::TChooserCall &call) { return chooseFromList<TfmTLPeatumLiigid>(call); });
    finders::InstallChooser(
        K::PuhkuseLiik, [](finders::TChooserCall &call) { return chooseFromList<TfmPuhkuseLiigid>(call); });
    finders::InstallChooser(K::TooYhik, [](finders::TChooserCall &call) {
        // Forces the code search whatever the caller asked for, since the step that looks among
        // inactive units hangs on it.
        call.byCode = true;
        return chooseFromList<TfmTooYhikud>(call);
    });
    finders::InstallChooser(
        K::TooteYhik, [](finders::TChooserCall &call) { return chooseFromList<TfmTooteYhikud>(call); });
    finders::InstallChooser(
        K::PalgaKonst, [](finders::TChooserCall &call) { return chooseFromList<TfmPalgaKonstandid>(call); });
    finders::InstallChooser(
        K::PalgaPakett, [](finders::TChooserCall &call) { return chooseFromList<TfmPalgaPaketid>(call); });
    // The periods as the company module lists them, newest first; the
    // chosen period's dates go back for the callers that ask for them.
    finders::InstallChooser(K::PalgaPeriood, [](finders::TChooserCall &call) {
        db::DataSet &periods = dmTooPalkFirma->quPalgaPerioodid;
        const QString code
            = chooseSimple(call, periods, _(QStringLiteral("Palgaperioodid")), "P_PER_ID", "P_PER_NIMI");
        // The dates go back as text, 1 March as "01.03." and the year; a cancelled choice leaves
        // both extra values as they were.
        if (!code.isEmpty() && periods.Active() && !periods.IsEmpty()) {
            call.extraOut1 = periods.FieldByName(QStringLiteral("P_PER_ALGUS"))
                                 ->AsDate()
                                 .toString(QStringLiteral("dd.MM.yyyy"));
            call.extraOut2 = periods.FieldByName(QStringLiteral("P_PER_LOPP"))
                                 ->AsDate()
                                 .toString(QStringLiteral("dd.MM.yyyy"));
        }
        return code;
    });
    finders::InstallChooser(K::TooTasuLiikPSead, [](finders::TChooserCall &call) {
        return chooseSimple(call, base().quTTLPSead, _(QStringLiteral("Töötasu liigid palgaseaduse järgi")),
            "TOOTASU_LIIGID_PSEAD_KOOD", "TTLPS_NIMI", QString(), nullptr, QString(), "SISALDUB_PUHKUSES");
    });
    finders::InstallChooser(K::TooTasuLiikTsd, [](finders::TChooserCall &call) {
        return chooseSimple(call, base().quTTLTsd, _(QStringLiteral("Töötasu liigid TSD")),
            "TOOTASU_LIIGID_TSD_KOOD", "TOOTASU_LIIGID_TSD_NIMI", QStringLiteral("TOOTASU_LIIGID_TSD"),
            &base().quTTLTsdML, _(QStringLiteral("Tasuliigi maksuliigid")));
    });
    finders::InstallChooser(K::PalgaMaksuLiik, [](finders::TChooserCall &call) {
        return chooseSimple(
            call, base().quPalgaMaksuLiigidLU, _(QStringLiteral("Palga maksuliigid")), "ML_KOOD", "ML_NIMI");
    });
    // The caption is shown as it is, untranslated.
    finders::InstallChooser(K::PuhkuseTasuLiik, [](finders::TChooserCall &call) {
        return chooseSimple(call, base().quTTLSisePuhkLU, QStringLiteral("Puhkuse tasuliigid"),
            "TOOTASU_LIIGID_KOOD", "TOOTASU_LIIGID_NIMI");
    });
    finders::InstallChooser(K::HaigusHyvitTasuLiik, [](finders::TChooserCall &call) {
        return chooseSimple(call, base().quTTLSiseHaigusHyvitLU,
            _(QStringLiteral("Haigushüvitise tasuliigid")), "TOOTASU_LIIGID_KOOD", "TOOTASU_LIIGID_NIMI");
    });
    // This list has a hook of its own in the payroll finder, which must therefore exist before the
    // installation. The transaction passed to the hook is not used.
    if (dmOtsijaPalk)
        dmOtsijaPalk->MaksuKonstChooser = [](const QString &text, db::Transaction *, QString &description) {
            db::Query &constants = base().quMaksuKonst;
            // The dataset is shared, so it is closed afterwards just when it was closed before,
            // both on the normal way out and on an exception.
            const bool wasOpen = constants.Active();
            finders::TChooserCall call;
            call.text = text;
            QString code;
            try {
                code = chooseSimple(
                    call, constants, _(QStringLiteral("Maksumäärad")), "MAKSU_KONST_KOOD", "KIRJELDUS");
            } catch (...) {
                if (!wasOpen) constants.Close();
                throw;
            }
            if (!wasOpen) constants.Close();
            description = call.name;
            return code;
        };
}
