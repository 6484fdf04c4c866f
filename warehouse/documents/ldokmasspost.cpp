// The warehouse document module's part of a mass posting run: the stamp of
// a recalculated version and the document's lines in the run's warning list.

#include "warehouse/documents/ldokdesktop.h"

#include "platform/db/field.h"
#include "platform/db/query.h"

namespace warehouse
{

void TdmLDokDesktop::MarkRecalculated()
{
    if (!Recalculate || OpenHeadId <= 0) return;
    // Every column of the head is written when it is posted: the pending
    // edits go first, and the head is read again after the stamp.
    PostPendingEdits(quLDokHead);
    db::SqlStatement stamp(&trKanne);
    stamp.setSQL(QStringLiteral("update L_DOK_HEAD set MADE_BY = :MADE_BY, MADE = :MADE, RECALCULATED = "
                                "'NOW', RECALCULATED_BY=USER where L_DOK_HEAD_ID = :L_DOK_HEAD_ID"));
    stamp.ParamByName(QStringLiteral("MADE_BY")).setAsString(SavedMadeBy);
    stamp.ParamByName(QStringLiteral("MADE")).setAsDateTime(SavedMade);
    stamp.ParamByName(QStringLiteral("L_DOK_HEAD_ID")).setValue(OpenHeadId);
    stamp.ExecQuery();
    stamp.Close();
    if (quLDokHead.Active()) quLDokHead.Refresh();
}

void TdmLDokDesktop::ShowWarning(const QString &text)
{
    if (!WarningList) {
        TdmKanneDesktop::ShowWarning(text);
        return;
    }
    WarningList->append(HeadText("DOK_TYYP_KOOD") + QLatin1Char(' ') + QString::number(HeadInt("DOK_NR"))
        + QStringLiteral(": ") + text);
}

} // namespace warehouse
