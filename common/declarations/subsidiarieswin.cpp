#include "common/declarations/subsidiarieswin.h"

#include "common/declarations/subsidiaries.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"

#include <QListWidget>

TfmTytarSidusAru::TfmTytarSidusAru(QWidget *parent, const QString &aruTyyp, const QString &caption)
    : TfmLihtAruBaas(parent)
{
    setObjectName(QStringLiteral("fmTytarSidusAru"));
    setWindowTitle(caption);
    LinkCommand = aruTyyp;
    SetReportDataSet(nullptr);
}

TfmTytarSidusAru::~TfmTytarSidusAru()
{
    SetReportDataSet(nullptr);
}

void TfmTytarSidusAru::SetData(std::unique_ptr<TdmTytarSidusAru> module)
{
    SetReportDataSet(nullptr);
    m_data = std::move(module);
    if (!m_data) return;
    SetReportDataSet(&m_data->Aruanne);
    SetParams();
}

void TfmTytarSidusAru::SetParams()
{
    lbAruParams->clear();
    if (!m_data) return;
    const TdmTytarSidusAru &d = *m_data;
    const QString shortDate = QStringLiteral("dd.MM.yyyy");
    lbAruParams->addItem(_(QStringLiteral("Esitusvaluuta: ")) + d.EsitusValuuta);
    const QString rounding = d.GetRoundingText();
    if (!rounding.isEmpty()) lbAruParams->addItem(_(QStringLiteral("Ümardustäpsus: ")) + rounding);
    lbAruParams->addItem(_(QStringLiteral("Aruandeperiood: ")) + d.PerAlgus.toString(shortDate)
        + QStringLiteral(" ... ") + d.PerLopp.toString(shortDate));
    lbAruParams->addItem(_(QStringLiteral("Võrdlusperiood: ")) + d.VPerAlgus.toString(shortDate)
        + QStringLiteral(" ... ") + d.VPerLopp.toString(shortDate));
}

void TfmTytarSidusAru::RunReport()
{
    if (!m_data) return;
    TMyHourGlassSQL wait;
    // The grid lets go of the table while it is rebuilt.
    SetReportDataSet(nullptr);
    m_data->Calculate();
    SetReportDataSet(&m_data->Aruanne);
    SetParams();
}

void TfmTytarSidusAru::Refresh()
{
    RunReport();
}

void TfmTytarSidusAru::FormClose()
{
    TfmLihtAruBaas::FormClose();
    SetReportDataSet(nullptr);
    m_data.reset();
}
