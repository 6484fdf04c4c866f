#pragma once

// Printing pay calculation cards: one card or every card a list condition
// covers, to the printer, the preview or PDF files, on the print form of the
// card's transaction kind.

#include <QString>

namespace paycardwin
{

enum class TTrykiViis { Print, Preview, Pdf };

// One card (headId) or, with headId 0, every card the condition over
// PALGA_AK_HEAD covers, in one run. The file name is for Pdf only. False
// with the reason in error when there is no transaction kind or print form
// or the PDF was not written; an error of the print itself passes on.
bool TrykiPalgaAk(int headId, const QString &tehLiik, TTrykiViis viis, int copies, const QString &fileName,
    QString *error, const QString &condition = QString());

} // namespace paycardwin
