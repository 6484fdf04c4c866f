/*
 * Takes a designed statement from its choice to a calculated module. RunDesignedStatement opens
 * the two statement lists, finds the statement from the parameters or through a chooser dialog,
 * collects the conditions with TfmKujuAruParams and runs TdmKujuAru on them. A silent run leaves
 * its result with the cache, while an interactive one shows it in a window.
 * InstallDesignedStatements registers a maker that goes through the same path silently.
 */
#include "common/statements/kujuarurun.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/statements/arucache.h"
#include "common/statements/kujuaru.h"
#include "common/statements/kujuaruparams.h"
#include "common/statements/kujuaruvorm.h"
#include "common/statements/maaraaru.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/hooks.h"
#include "platform/rtl/scopeguard.h"

namespace
{

const QString kKujuAruSql = QStringLiteral(
    "SELECT ARU_BIN, ARU_ID, ARU_NIMI, ARU_TIITEL, KEHTIV_ALATES, KEHTIV_KUNI FROM ARU_TIITEL");

// HasKujuAruMaker looks under the key that InstallDesignedStatements registers, so the two strings
// must stay equal.
static const rtl::THookList designedStatementHooks(QStringLiteral("statements"),
    { { "KujuAruMaker", [] { return HasKujuAruMaker(QStringLiteral("KUJUARU")); } } });

void kujuSetSql(db::Query &list, const QString &sql)
{
    // An unchanged text leaves the query as it is, open or not, which is why the caller tests
    // Active() before opening.
    if (list.sqlText() == sql) return;
    list.Close();
    list.setSQL(sql);
}

// Carries the dialog's values over field by field; a value added to the dialog has to be added
// here too, or Calculate() does not get it.
TCalcRunArgs kujuRunArgs(const TKujuAruParamValues &v)
{
    TCalcRunArgs a;
    a.PerAlgus = v.PerAlg;
    a.PerLopp = v.PerLopp;
    a.VPerAlgus = v.VPAlg;
    a.VPerLopp = v.VPLopp;
    a.ValuutaDet = v.NaitaValuutad;
    a.VPDet = v.NaitaVPDet;
    a.Tapsus = v.YmardTapsus;
    a.Vordlus = v.ArvutaVP;
    a.Leping = { v.LepAlg, v.LepLopp, v.LepNull, QString() };
    a.Projekt = { v.ProjAlg, v.ProjLopp, v.ProjNull, QString() };
    a.Objekt = { v.ObjKlAlg, v.ObjKlLopp, v.ObjKlNull, QString() };
    a.EsitusValuuta = v.EsitusValuuta;
    a.KursiPaev = v.KursiPaev;
    return a;
}

} // namespace

// Null stands for the outcomes without a result, such as no connection, a cancelled dialog or a
// failed calculation. The caller's params list is changed: the skip key is taken out of it.
TdmKujuAru *RunDesignedStatement(QMdiArea *area, QStringList *params, bool passErrors)
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return nullptr;
    if (!dm->dbMainData.Connected()) dm->dbMainData.Connect();
    TFinanceModule &finance = *dm->Finance;
    db::Query &yldAru = finance.quYldAru;
    db::Query &firmaAru = finance.quFirmaAru;

    // Whatever happens, the lists go and their transactions with them.
    const auto closeLists = rtl::onScopeExit([&] {
        // The guard is declared before the chooser, the dialog and the module, so it runs after
        // they are destroyed and the lists stay open for them. Each query is closed before its
        // transaction is rolled back.
        yldAru.Close();
        firmaAru.Close();
        for (db::Transaction *tr : { &finance.trYldAru, &finance.trFirmaAru })
            if (tr->InTransaction()) {
                // The guard may run while another exception is on its way, and a second one
                // leaving it would end the program.
                try {
                    tr->Rollback();
                } catch (...) {
                }
            }
    });
    kujuSetSql(yldAru,
        kKujuAruSql + QStringLiteral(" WHERE (KPLAAN_ID IS NULL OR KPLAAN_ID = :KPLAAN_ID )")
            + QStringLiteral(" ORDER BY ARU_NIMI"));
    kujuSetSql(firmaAru, kKujuAruSql + QStringLiteral(" ORDER BY ARU_NIMI"));
    if (!finance.trYldAru.InTransaction()) finance.trYldAru.StartTransaction();
    if (!finance.trFirmaAru.InTransaction()) finance.trFirmaAru.StartTransaction();
    if (!yldAru.Active()) {
        yldAru.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(dm->ChartId.trimmed());
        yldAru.Open();
    }
    if (!firmaAru.Active()) firmaAru.Open();

    bool silent = false;
    if (params) {
        const QString skip = QStringLiteral("_SKIP_PARAMS_DIALOG");
        // The key's presence and its value are separate questions: "1" makes the run silent, while
        // "0" shows the dialogs, and both are removed from the list.
        if (!AruParamValue(*params, skip).isEmpty()) {
            silent = AruParamInt(*params, skip) != 0;
            RemoveAruParam(*params, skip);
        }
    }

    db::Query *list = nullptr;
    qint32 omaYld = 0;
    qint32 aruId = 0;
    QString name;
    rtl::TDateTime validFrom = 0;
    rtl::TDateTime validUntil = 0;
    std::unique_ptr<TfmMaaraAru> chooser;
    if (silent) {
        // params cannot be null here, as silent becomes true only inside the test above.
        omaYld = AruParamInt(*params, QStringLiteral("OMA_YLD"));
        aruId = AruParamInt(*params, QStringLiteral("ARU_ID"));
        // With OMA_YLD 1 and ARU_ID 12 the search goes to firmaAru, and a miss is reported as
        // "Oma12". That error is thrown outside the try below, so it reaches the caller whatever
        // passErrors says.
        list = omaYld != 0 ? &firmaAru : &yldAru;
        list->FetchAll();
        if (!list->Locate(QStringLiteral("ARU_ID"), aruId))
            throw EAppError(QStringLiteral("Viga: ei leia aruannet '")
                + (omaYld != 0 ? QStringLiteral("Oma") : QStringLiteral("Üld")) + QString::number(aruId)
                + QLatin1Char('\''));
        name = list->FieldByName(QStringLiteral("ARU_NIMI"))->AsString();
    } else {
        chooser = std::make_unique<TfmMaaraAru>(nullptr, &yldAru, &firmaAru);
        chooser->LoadParams(params);
        if (ui::execModal(chooser.get()) == ui::mrOk) {
            list = chooser->ChosenList;
            omaYld = chooser->ChosenTab;
            aruId = chooser->ChosenId;
            name = chooser->ChosenName;
            validFrom = chooser->KehtivAlates;
            validUntil = chooser->KehtivKuni;
        }
    }
    // A cancelled chooser leaves the list null and the id 0, and the run ends here.
    if (aruId <= 0 || !list) return nullptr;

    TfmKujuAruParams dialog(nullptr, name);
    dialog.LoadParams(params);
    bool accepted = silent && dialog.AcceptUnseen();
    // A silent run whose check failed falls back to the visible dialog. Its validity limits are
    // still 0 then, so they restrict nothing.
    if (!accepted) accepted = dialog.Execute(validFrom, validUntil);
    if (!accepted) return nullptr;
    // The list's cursor may have moved while the dialog was open.
    if (!list->Locate(QStringLiteral("ARU_ID"), aruId)) return nullptr;

    TMyHourGlassSQL wait;
    auto module = std::make_unique<TdmKujuAru>(&dm->dbFirma);
    dialog.SaveParams(&module->AruParams, false);
    if (silent)
        CreateKujuAruCache(module->AruParams);
    else
        ClearKujuAruCache();
    // Written after SaveParams, which without merge does not keep other lines of the list. The
    // cache call above gets the list before these two are in it.
    SetAruParamValue(module->AruParams, QStringLiteral("OMA_YLD"), QString::number(omaYld));
    SetAruParamValue(module->AruParams, QStringLiteral("ARU_ID"), QString::number(aruId));
    module->HeldByCache = silent;

    // Set by Calculate() when the module has already been destroyed. release() then drops the
    // pointer without deleting it a second time, on the error path and on the normal one.
    bool freed = false;
    bool ok = false;
    try {
        ok = module->Calculate(*list, aruId, omaYld, kujuRunArgs(dialog.Values()), &freed);
    } catch (...) {
        // A member of the cache that failed is gone already.
        if (freed) (void)module.release();
        // An interactive run passes the error on; a silent one does so only when asked and
        // otherwise returns null.
        if (!silent || passErrors) throw;
        return nullptr;
    }
    if (freed) {
        (void)module.release();
        return nullptr;
    }
    if (!ok) return nullptr;
    if (silent) {
        // Listed in the cache, which frees it when it is dissolved.
        TdmKujuAru *held = module.get();
        // Ownership is given up only if the cache holds this very object under its key. With no
        // cache, or another object there, module still owns it and deletes it on return.
        if (KujuAruCache()
            && KujuAruCache()->Find(TExtKujuAruCache::MakeKey(held->AruTyyp, aruId, omaYld)) == held)
            return module.release();
        return nullptr;
    }
    // Taken before the move, which leaves module empty. The address is good only as long as the
    // window's side keeps the module.
    TdmKujuAru *shown = module.get();
    ShowKujuAruVorm(std::move(module), area);
    return shown;
}

void InstallDesignedStatements()
{
    SetKujuAruMaker(QStringLiteral("KUJUARU"),
        [](const QString &, qint32, qint32, const QStringList &params) -> std::unique_ptr<TdmCachedAruBaas> {
            // Works on a copy, since the parameters are const and the run edits its list. The skip
            // key makes the run silent, and the statement comes from OMA_YLD and ARU_ID in the
            // list, not from the unnamed arguments.
            QStringList list = params;
            SetAruParamValue(list, QStringLiteral("_SKIP_PARAMS_DIALOG"), QStringLiteral("1"));
            return std::unique_ptr<TdmCachedAruBaas>(RunDesignedStatement(nullptr, &list, true));
        });
}
