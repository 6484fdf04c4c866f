/*
 * Lets the user pick a stored report description of one kind from two lists, the common database's
 * and the company's. Both lists are shared queries of the main data, so the chooser rewrites and
 * reopens them when it is built and gives columns back when it goes.
 */
#include "warehouse/reports/designed/run/maaralaru.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/shell/savecomplist.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QTabWidget>

namespace
{

db::Query *drrYldList()
{
    return dmTolvarMainData && dmTolvarMainData->Finance ? &dmTolvarMainData->Finance->quYldLAru : nullptr;
}

db::Query *drrFirmaList()
{
    return dmTolvarMainData && dmTolvarMainData->Finance ? &dmTolvarMainData->Finance->quFirLAru : nullptr;
}

} // namespace

// The query is closed before its text changes, and a null list is passed through as null, so a
// missing main data module yields no list.
db::Query *TfmMaaraLAru::OpenReportList(db::Query *list, int kind)
{
    if (!list) return nullptr;
    if (list->Active()) list->Close();
    list->setSQL(QStringLiteral("select ARU_BIN, ARU_NIMI, ARU_TIITEL, ARU_TYYP, L_ARU_ID from L_ARU where "
                                "ARU_TYYP = %1 ORDER BY ARU_NIMI")
                     .arg(kind));
    list->Open();
    // The chooser shows names and titles only; the base hides its own key.
    db::HideFields(*list, { "ARU_BIN", "ARU_TYYP", "L_ARU_ID" });
    return list;
}

// The lists are opened while the base is being built, before Kind is set, hence the static method
// and the use of the parameter.
TfmMaaraLAru::TfmMaaraLAru(QWidget *owner, int kind)
    : TfmMaaraAru(owner, OpenReportList(drrYldList(), kind), OpenReportList(drrFirmaList(), kind))
    , Kind(kind)
{
    setObjectName(QStringLiteral("fmMaaraLAru"));
    setWindowTitle(QStringLiteral("Vali aruanne"));
    KeyFieldName = QStringLiteral("L_ARU_ID");
    // The company's own descriptions come first, also when nothing else is
    // remembered.
    PageControl1->setCurrentIndex(1);
    if (TSaveCompInfo *tab = SaveCompList->FindControl(PageControl1)) tab->Default = QStringLiteral("1");
}

TfmMaaraLAru::TfmMaaraLAru(QWidget *owner)
    : TfmMaaraLAru(owner, 0)
{
}

// FindField is used because a list or a column may be absent by now.
TfmMaaraLAru::~TfmMaaraLAru()
{
    for (db::Query *list : { drrYldList(), drrFirmaList() })
        for (const char *name : { "L_ARU_ID", "ARU_TYYP" })
            if (db::Field *field = list ? list->FindField(QLatin1String(name)) : nullptr)
                field->Visible = true;
}

// Without the preferences form nothing is remembered.
bool TfmMaaraLAru::SaveConditions()
{
    return fmEelistused && fmEelistused->cbLaoAruanded->isChecked();
}
