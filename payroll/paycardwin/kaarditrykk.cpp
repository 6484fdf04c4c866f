/*
 * Prints, previews or exports cards through a printer data object made for the call, and hands a
 * refusal back as false with a translated text.
 */
#include "payroll/paycardwin/kaarditrykk.h"

#include "common/printdata/payprinterdata.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"

#include <memory>

namespace paycardwin
{

namespace
{

QString failed(const QString &reason)
{
    return _(QStringLiteral("VIGA:")) + QLatin1Char(' ') + _(reason);
}

} // namespace

bool TrykiPalgaAk(int headId, const QString &tehLiik, TTrykiViis viis, int copies, const QString &fileName,
    QString *error, const QString &condition)
{
    const auto fail = [error](const QString &text) {
        if (error) *error = text;
        return false;
    };
    if (tehLiik.trimmed().isEmpty()) return fail(failed(QStringLiteral("Tehinguliik määramata!")));
    TMyHourGlass wait;
    auto data = std::make_unique<TfmPalgaAkPrinterData>();
    // Declared after data, so it is destroyed first, while the object it points to still exists.
    TPrintDataCloser closer { data.get() };
    if (!data->LoadTrykivorm(tehLiik)) return fail(failed(QStringLiteral("Trükivorm määramata!")));
    // Every card of the condition in one run: the head is read by it, not
    // by one card's key.
    if (headId == 0) data->SetDokumendiPais(condition);
    switch (viis) {
    case TTrykiViis::Print:
        // Print and Preview count as done once the call returns; only the PDF export has a result
        // of its own to pass on.
        data->Print(headId, copies);
        return true;
    case TTrykiViis::Preview:
        data->Preview(headId);
        return true;
    case TTrykiViis::Pdf:
        break;
    }
    return data->ExportPdf(headId, fileName, error);
}

} // namespace paycardwin
