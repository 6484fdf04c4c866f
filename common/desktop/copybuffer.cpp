/*
 * Keeps one program-wide reference to a copied entry: its head id and the company it came from,
 * not the rows themselves. Copying records the reference; pasting checks it against the target
 * module's company and then lets the module read the rows by that id. Two callbacks tie the buffer
 * to the user interface: one shows its text, the other says whether a paste empties it.
 */
#include "common/desktop/copybuffer.h"

#include "common/dbcore/maindata.h"
#include "common/journal/kanne.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/rtl/hooks.h"
#include "platform/ui/uiservice.h"

namespace
{

struct TCopyBuffer {
    int HeadId = -1;
    // The company the head id belongs to.
    QString CompanyCode;
    QString CompanyFile;
    std::function<void(const QString &)> ShowStatus;
    std::function<bool()> EmptyAfterPaste;
};

TCopyBuffer &copyBuffer()
{
    // Constructed on the first call, so the buffer exists even for code that runs during static
    // initialisation.
    static TCopyBuffer buffer;
    return buffer;
}

void showBufferStatus(const QString &text)
{
    if (copyBuffer().ShowStatus) copyBuffer().ShowStatus(text);
}

} // namespace

namespace desktop
{

int EntryCopyBufferHeadId(const TdmKanne &module)
{
    const TCopyBuffer &b = copyBuffer();
    // Both the company code and the file name must match, because the same id in another database
    // would name a different entry.
    if (b.HeadId <= 0 || b.CompanyCode != module.Main.CompanyCode
        || b.CompanyFile != module.Main.CompanyFileName)
        return -1;
    return b.HeadId;
}

bool EntryCopyBufferFull(const TdmKanne &module)
{
    return EntryCopyBufferHeadId(module) > 0;
}

void CopyEntryToBuffer(TdmKanne &module)
{
    if (module.GetKandeState() != ksKehtiv) {
        ui::messageBox(
            ui::mtError, ui::titleError(), _(QStringLiteral("Kopeerida saab ainult kehtivat kannet")));
        return;
    }
    TCopyBuffer &b = copyBuffer();
    b.HeadId = module.quKandeHead.FieldByName(QStringLiteral("HEAD_ID"))->AsInteger();
    b.CompanyCode = module.Main.CompanyCode;
    b.CompanyFile = module.Main.CompanyFileName;
    showBufferStatus(_(QStringLiteral("Koopiabuffer:")) + QLatin1Char(' ')
        + TdmKanne::TrimmedText(module.quKandeHead.FieldByName(QStringLiteral("KANDE_SELGITUS"))));
}

void PasteEntryFromBuffer(TdmKanne &module)
{
    const int headId = EntryCopyBufferHeadId(module);
    if (headId <= 0) return;
    // The rows are added first, so that the recalculated sums include them.
    module.KopeeriKanneRead(headId);
    module.CalcKandeSummad();
    TCopyBuffer &b = copyBuffer();
    // An unset callback counts as no: the entry stays buffered and can be pasted again.
    if (b.EmptyAfterPaste && b.EmptyAfterPaste()) {
        b.HeadId = -1;
        showBufferStatus(_(QStringLiteral("Koopiabuffer tühi")));
    }
}

void ClearEntryCopyBuffer()
{
    // The company fields may keep their old values, since the id alone marks the buffer as empty.
    copyBuffer().HeadId = -1;
}

void SetCopyBufferStatus(std::function<void(const QString &)> show)
{
    copyBuffer().ShowStatus = std::move(show);
}

void SetEmptyBufferAfterPaste(std::function<bool()> empty)
{
    copyBuffer().EmptyAfterPaste = std::move(empty);
}

// The main window shows the buffer in its status bar and reads the
// preference.
static const rtl::THookList copyBufferHooks(QStringLiteral("desktop"),
    { { "SetCopyBufferStatus", [] { return bool(copyBuffer().ShowStatus); } },
        { "SetEmptyBufferAfterPaste", [] { return bool(copyBuffer().EmptyAfterPaste); } } });

} // namespace desktop
