#include "common/declarations/subsidiarieswin.h"

#include "common/declarations/subsidiaries.h"

TfmTytarSidusAru::TfmTytarSidusAru(QWidget *parent, const QString &aruTyyp, const QString &caption)
    : TfmXbrlLisaBaas(parent, aruTyyp, caption)
{
    setObjectName(QStringLiteral("fmTytarSidusAru"));
    SetReportDataSet(nullptr);
}

// The grid lets go of the table before the base frees the module.
TfmTytarSidusAru::~TfmTytarSidusAru()
{
    SetReportDataSet(nullptr);
}

TdmTytarSidusAru *TfmTytarSidusAru::Data() const
{
    return static_cast<TdmTytarSidusAru *>(Module());
}

void TfmTytarSidusAru::RunReport()
{
    // The note's query is its module's, not the simple report's own.
    Refresh();
}

void TfmTytarSidusAru::BindData(TdmXbrlLisaBaas *module)
{
    SetReportDataSet(module ? &static_cast<TdmTytarSidusAru *>(module)->Aruanne : nullptr);
}
