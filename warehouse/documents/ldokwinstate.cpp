#include "warehouse/documents/ldokwindow.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "warehouse/documents/ldokdesktop.h"

void TfmLDokMDI::connectStateCommands() { }

void TfmLDokMDI::UpdateState()
{
    if (!FDesktop) return;
    // The caption follows the document: its number after the form's title.
    const db::Field *number = FDesktop->quLDokHead.FindField(QStringLiteral("DOK_NR"));
    QString caption = FFormTitle;
    if (number && !number->IsNull() && FDesktop->quLDokHead.Active() && !FDesktop->quLDokHead.IsEmpty())
        caption += QStringLiteral(" nr ") + number->AsString().trimmed();
    setWindowTitle(caption);
}
