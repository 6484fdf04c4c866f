/*
 * Asks for a period, an optional own warehouse and a currency, then shows one summed row per sales
 * agent in a report window. The dialog validates on OK and keeps the converted values as members;
 * ShowYldKuludAru copies them into the window before the report runs. BuildSql turns them into one
 * grouped statement, and SetParams into the lines that tell the reader what was chosen. A date of
 * 0 leaves that end open.
 */
#include "warehouse/reports/overheads.h"

#include "common/masterdata/warehouses.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datekeywords.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/reportperiod.h"

#include <QFormLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace
{

const QString frd_overheadsTitle = QStringLiteral("Müügiarvete koond (üldkulud)");

} // namespace

// --- the parameter dialog ---------------------------------------------------------------------------

TfmYldKuludAruParams::TfmYldKuludAruParams(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmYldKuludAruParams"));
    setWindowTitle(_(frd_overheadsTitle));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    column->addLayout(form);

    edKuupaev = warehouse::MakeReportDateEdit(this, "edKuupaev");
    edKuupaevKuni = warehouse::MakeReportDateEdit(this, "edKuupaevKuni");
    form->addRow(_(QStringLiteral("Kuupäev:")), edKuupaev);
    form->addRow(_(QStringLiteral("kuni:")), edKuupaevKuni);

    edOmaLadu = warehouse::MakeReportFinderEdit(this, "edOmaLadu", 8);
    form->addRow(_(QStringLiteral("Ladu:")), edOmaLadu);

    cbEsitusValuuta = warehouse::MakeReportCurrencyCombo(this);
    form->addRow(_(QStringLiteral("Esitusval:")), cbEsitusValuuta);
    column->addLayout(warehouse::MakeOkCancelRow(*this, btOk, btCancel, [this] { btOkClick(); }));

    // The controls are registered before LoadReportSettings, which works on the list it is given.
    // Today's base currency is the default of the currency box; the edits default to empty.
    SaveCompList = warehouse::MakeReportSettings(this);
    SaveCompList->AddControl(edKuupaev, QStringLiteral("KUUPAEV"), QString());
    SaveCompList->AddControl(edKuupaevKuni, QStringLiteral("KUUPAEV_KUNI"), QString());
    SaveCompList->AddControl(edOmaLadu, QStringLiteral("OMA_LADU"), QString());
    SaveCompList->AddControl(cbEsitusValuuta, QStringLiteral("ESITUS_VAL"), warehouse::BaseCurrencyToday());
    warehouse::LoadReportSettings(*SaveCompList, GetParamsSection());
}

// Defined here because the header only declares TSaveCompList, and unique_ptr needs the whole
// class to delete it.
TfmYldKuludAruParams::~TfmYldKuludAruParams() = default;

QString TfmYldKuludAruParams::GetParamsSection() const
{
    return QStringLiteral("YLD_KULUD_ARU");
}

QString TfmYldKuludAruParams::GetEsitusValuuta() const
{
    return cbEsitusValuuta->KeyText();
}

bool TfmYldKuludAruParams::CheckParams()
{
    if (!warehouse::ReadPeriod(edKuupaev, edKuupaevKuni, PerAlgus, PerLopp, false)) return false;
    // Cleared before the text is read, so that a second try does not keep the warehouse of the
    // first. An empty edit then ends with 0, all warehouses; "12" gives 12 and the name from the
    // hint; "12a" shows the message and the dialog stays open.
    OmaLaduId = 0;
    OmaLaduNimi.clear();
    const QString warehouseText = edOmaLadu->text().trimmed();
    if (warehouseText.isEmpty()) return true;
    if (!IsIntText(warehouseText)) {
        edOmaLadu->setFocus();
        ui::ShowMessage(_(QStringLiteral("'%1' ei ole sobiv täisarv")).arg(warehouseText));
        return false;
    }
    OmaLaduId = StrToIntChecked(warehouseText);
    if (OmaLaduId > 0) OmaLaduNimi = edOmaLadu->toolTip();
    return true;
}

// Settings are stored only once the values pass, so a rejected entry is not kept for the next time
// the dialog opens.
void TfmYldKuludAruParams::btOkClick()
{
    if (!CheckParams()) return;
    SaveCompList->SaveToIni(GetParamsSection());
    done(ui::mrOk);
}

// --- the report -------------------------------------------------------------------------------------

TfmYldKuludAru::TfmYldKuludAru(QWidget *owner)
    : TfmLihtAruBaas(owner)
{
    setObjectName(QStringLiteral("fmYldKuludAru"));
    setWindowTitle(_(frd_overheadsTitle));
    ReportTitle = windowTitle();
    if (dmTolvarMainData) {
        trAruanne->setDefaultDatabase(&dmTolvarMainData->dbFirma);
        quAruanne->setDatabase(&dmTolvarMainData->dbFirma);
    }
    // The field names must match the column aliases in BuildSql.
    quAruanne->AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "AGENT_ID", QStringLiteral("AgentID") }, { "AGENT_NIMI", QStringLiteral("Nimi") },
                { "KOKKU_KM_TA", QStringLiteral("KokkuKMta") }, { "KOIK_KOKKU", QStringLiteral("KokkuKMga") },
                { "YLD_KULUD", QStringLiteral("ÜldKulud") } });
        stockfields::SetDisplayFormat(
            ds, { "KOKKU_KM_TA", "KOIK_KOKKU", "YLD_KULUD" }, QStringLiteral("#,##0.00"));
    };
}

// A document joins one OMA_LADU row for each own warehouse it names; its amount is added where
// that row is the source and taken off where it is the target. A sale of 100 from warehouse 3 and
// a return of 40 into it leave 60 for the agent. A move of 100 from 3 to 5 joins twice and nets to
// 0 over all warehouses, but counts +100 when only 3 is chosen.
void TfmYldKuludAru::BuildSql(QStringList &sql)
{
    sql.clear();
    const QString currency = db::QuoteLiteral(FEsitusVal.trimmed());
    // Rounded after the subtraction, so that the cents of single documents
    // do not add up to a different total.
    const auto amount = [&currency](const char *column) {
        const QString value = QStringLiteral("ESITUS_SUMD(L_DOK_HEAD.DOK_KUUP, L_DOK_HEAD.PVAL_KOOD, ")
            + currency + QStringLiteral(", L_DOK_HEAD.") + QLatin1String(column) + QLatin1Char(')');
        return QStringLiteral("ROUNDCENT(SUM(case when LAHTE_LADU is not null and LAHTE_LADU = "
                              "coalesce(OMA_LADU.OMA_LADU_ID, 0) then ")
            + value
            + QStringLiteral(" ELSE 0 END) - SUM(case when SIHT_LADU is not null and SIHT_LADU = "
                             "coalesce(OMA_LADU.OMA_LADU_ID, 0) then ")
            + value + QStringLiteral(" ELSE 0 END)) as ") + QLatin1String(column);
    };
    QString select
        = QStringLiteral("SELECT PARTN_AGENDID.PART_ID AS AGENT_ID, PARTN_AGENDID.NIMI AS AGENT_NIMI, ")
        + amount("KOKKU_KM_TA") + QStringLiteral(", ") + amount("KOIK_KOKKU") + QStringLiteral(", ")
        + amount("YLD_KULUD")
        + QStringLiteral(
            " from L_DOK_HEAD left join OMA_LADU on ((OMA_LADU.OMA_LADU_ID = L_DOK_HEAD.LAHTE_LADU "
            "or OMA_LADU.OMA_LADU_ID = L_DOK_HEAD.SIHT_LADU)");
    // In a left join this narrows the warehouse row that is matched but drops no document. The
    // test added after the period does that; without it, agents with no documents in the chosen
    // warehouse would show up with zeros.
    if (FOmaLaduId > 0) select += QStringLiteral(" and OMA_LADU.OMA_LADU_ID=") + QString::number(FOmaLaduId);
    select += QStringLiteral(") left join PARTN_AGENDID on PARTN_AGENDID.PART_ID=L_DOK_HEAD.AGENT_ID "
                             "where L_DOK_HEAD.STATE = 0 and L_DOK_HEAD.TAHAB_LAEKUMIST = 1");
    sql << select;
    // The leading "and" relies on the where clause above always being there, whatever the filters.
    const QString period = FormatDateRange(QStringLiteral("L_DOK_HEAD.DOK_KUUP"), false, FPerAlgus, FPerLopp);
    if (!period.trimmed().isEmpty()) sql << QStringLiteral("and ") + period;
    if (FOmaLaduId > 0)
        sql << QStringLiteral("and (L_DOK_HEAD.LAHTE_LADU=%1 or L_DOK_HEAD.SIHT_LADU=%1)").arg(FOmaLaduId);
    sql << QStringLiteral("group by PARTN_AGENDID.PART_ID, PARTN_AGENDID.NIMI");
}

// Open ends are left out. A warehouse without a found name is shown by its number, so id 3 reads
// "Ladu: 3".
void TfmYldKuludAru::SetParams()
{
    lbAruParams->clear();
    if (FPerAlgus != 0) lbAruParams->addItem(_(QStringLiteral("Alates: ")) + DateToDMYStr(FPerAlgus));
    if (FPerLopp != 0) lbAruParams->addItem(_(QStringLiteral("Kuni: ")) + DateToDMYStr(FPerLopp));
    if (FOmaLaduId > 0)
        lbAruParams->addItem(_(QStringLiteral("Ladu: "))
            + (FOmaLaduNimi.trimmed().isEmpty() ? QString::number(FOmaLaduId) : FOmaLaduNimi.trimmed()));
    lbAruParams->addItem(_(QStringLiteral("Esitusvaluuta: ")) + FEsitusVal);
}

namespace warehouse
{

TfmYldKuludAru *ShowYldKuludAru(TLaduFrame &main)
{
    TfmYldKuludAruParams dialog(&main);
    if (ui::execModal(&dialog) != ui::mrOk) return nullptr;
    auto *window = new TfmYldKuludAru(nullptr);
    // The fields are filled before RunAndShowReport because BuildSql and SetParams read them.
    window->FPerAlgus = dialog.PerAlgus;
    window->FPerLopp = dialog.PerLopp;
    window->FOmaLaduId = dialog.OmaLaduId;
    window->FOmaLaduNimi = dialog.OmaLaduNimi;
    window->FEsitusVal = dialog.GetEsitusValuuta();
    warehouse::RunAndShowReport(window, main.MdiArea);
    return window;
}

} // namespace warehouse
