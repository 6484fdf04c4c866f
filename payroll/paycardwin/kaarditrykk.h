#pragma once

// Printing pay calculation cards: one card or every card a list condition
// covers, to the printer, the preview or PDF files, on the print form of the
// card's transaction kind.

#include <QByteArray>
#include <QString>
#include <functional>

class TfmPalkBaasPrinterData;

namespace paycardwin
{

enum class TTrykiViis { Print, Preview, Pdf };

// The print form of the transaction kind from the database its link names;
// empty when the kind has none or it is gone.
QByteArray LoadTrykivorm(TfmPalkBaasPrinterData &data, const QString &tehLiik);

// Writes a file through the writer. An old file of the name is removed
// first, and one the writer did not finish is removed after it, so that no
// file stays behind that could pass for this export's output. True only
// when the writer says it wrote the file and the file is there; otherwise
// error (when given) says why in the user's words.
bool WritePdfFile(
    const QString &fileName, const std::function<bool(const QString &)> &writer, QString *error = nullptr);

// One card (headId) or, with headId 0, every card the condition over
// PALGA_AK_HEAD covers, in one run. The file name is for Pdf only. False
// with the reason in error when there is no transaction kind or print form
// or the PDF was not written; an error of the print itself passes on.
bool TrykiPalgaAk(int headId, const QString &tehLiik, TTrykiViis viis, int copies, const QString &fileName,
    QString *error, const QString &condition = QString());

} // namespace paycardwin
