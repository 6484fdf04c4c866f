/*
 * Shows a computed note and owns its module. SetData takes a module over, binds the grids and
 * lists the parameters; Refresh computes the same module again in place. Refresh and FormClose
 * unbind the grids before they touch the module, because the grids read its tables directly.
 */
#include "common/declarations/notesbasewin.h"

#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QListWidget>
#include <utility>

namespace
{

QString noteDate(rtl::TDateTime value)
{
    // 0 means no date, so a period with one date missing prints an empty side.
    if (value == 0) return QString();
    return db::formatDateTime(
        rtl::formatSettings().ShortDateFormat, QDateTime(rtl::toQDate(value), QTime(0, 0)));
}

} // namespace

TfmXbrlLisaBaas::TfmXbrlLisaBaas(QWidget *parent, const QString &aruTyyp, const QString &caption)
    : TfmLihtAruBaas(parent)
{
    setWindowTitle(caption);
    ReportTitle = caption;
    LinkCommand = aruTyyp;
}

TfmXbrlLisaBaas::~TfmXbrlLisaBaas()
{
    delete std::exchange(m_module, nullptr);
}

void TfmXbrlLisaBaas::SetData(TdmXbrlLisaBaas *module)
{
    // Giving the same module again keeps it and only rebinds. The new pointer is stored before the
    // old module is deleted.
    if (m_module != module) delete std::exchange(m_module, module);
    BindData(module);
    if (module) SetParams();
}

void TfmXbrlLisaBaas::SetParams()
{
    lbAruParams->clear();
    if (!m_module) return;
    lbAruParams->addItem(QStringLiteral("Esitusvaluuta: ") + m_module->EsitusValuuta);
    const QString rounding = m_module->GetRoundingText();
    if (!rounding.isEmpty()) lbAruParams->addItem(QStringLiteral("Ümardustäpsus: ") + rounding);
    lbAruParams->addItem(QStringLiteral("Aruandeperiood: ") + noteDate(m_module->PerAlgus)
        + QStringLiteral(" ... ") + noteDate(m_module->PerLopp));
    // A note computed without a comparison period has no dates to show.
    if (m_module->VPerAlgus != 0 || m_module->VPerLopp != 0)
        lbAruParams->addItem(QStringLiteral("Võrdlusperiood: ") + noteDate(m_module->VPerAlgus)
            + QStringLiteral(" ... ") + noteDate(m_module->VPerLopp));
}

void TfmXbrlLisaBaas::Refresh()
{
    if (!m_module) return;
    ui::WaitCursor wait;
    bool freed = false;
    BindData(nullptr);
    try {
        m_module->Calculate(&freed);
    } catch (...) {
        // The cache has deleted the module, so the pointer is dropped; otherwise the destructor
        // would delete it again. SetParams then just clears the list.
        if (freed) m_module = nullptr;
        SetParams();
        throw;
    }
    BindData(m_module);
    SetParams();
}

void TfmXbrlLisaBaas::FormClose()
{
    TfmLihtAruBaas::FormClose();
    BindData(nullptr);
    // Leaves null behind, so the destructor that follows has nothing to delete.
    delete std::exchange(m_module, nullptr);
}
