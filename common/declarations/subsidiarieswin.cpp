#include "common/declarations/subsidiarieswin.h"

#include "common/declarations/noterun.h"
#include "common/declarations/subsidiaries.h"

#include <memory>
#include <utility>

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

void InstallSubsidiariesNotes()
{
    const std::pair<const char *, const char *> kinds[] = {
        { "XBRL_LISA_8", "Tütarettevõtjate aktsiad ja osad" },
        { "XBRL_LISA_9", "Sidusettevõtjate aktsiad ja osad" },
    };
    for (const auto &[type, caption] : kinds) {
        TNoteKind kind;
        kind.AruTyyp = QString::fromUtf8(type);
        kind.Caption = QString::fromUtf8(caption);
        // Without a comparison period the opening balance is the one the
        // report period starts from.
        kind.VPDayBefore = true;
        const QString aruTyyp = kind.AruTyyp;
        kind.MakeModule = [aruTyyp](TdmTolvarMainData &dm) -> std::unique_ptr<TdmXbrlLisaBaas> {
            return std::make_unique<TdmTytarSidusAru>(dm, aruTyyp);
        };
        kind.MakeWindow
            = [aruTyyp](std::unique_ptr<TdmXbrlLisaBaas> module, const QString &windowCaption) -> QWidget * {
            auto *window = new TfmTytarSidusAru(nullptr, aruTyyp, windowCaption);
            window->SetData(module.release());
            return window;
        };
        RegisterNoteKind(std::move(kind));
    }
}
