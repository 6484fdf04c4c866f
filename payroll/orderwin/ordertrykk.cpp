/*
 * Runs one print job for pay orders: a data module made for this call loads the print form of the
 * transaction kind, then prints, previews or exports, and a refusal comes back as a translated
 * text.
 */
#include "payroll/orderwin/ordertrykk.h"

#include "common/printdata/payprinterdata.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"

#include <memory>

namespace orderwin
{

bool TrykiPalgaOrder(int headId, const QString &tehLiik, paycardwin::TTrykiViis viis, int copies,
    const QString &fileName, QString *error, const QString &condition)
{
    const auto fail = [error](const char *reason) {
        if (error) *error = _(QStringLiteral("VIGA:")) + QLatin1Char(' ') + _(QString::fromUtf8(reason));
        return false;
    };
    if (tehLiik.trimmed().isEmpty()) return fail("Tehinguliik määramata!");
    TMyHourGlass wait;
    auto data = std::make_unique<TfmPalgaOrdPrinterData>();
    TPrintDataCloser closer { data.get() };
    if (!data->LoadTrykivorm(tehLiik)) return fail("Trükivorm määramata!");
    // The condition counts only here; with a real id it is ignored.
    if (headId == 0) data->SetDokumendiPais(condition);
    switch (viis) {
    case paycardwin::TTrykiViis::Print:
        data->Print(headId, copies);
        return true;
    case paycardwin::TTrykiViis::Preview:
        data->Preview(headId);
        return true;
    // Leaves the switch, so the export's own result and error text reach the caller.
    case paycardwin::TTrykiViis::Pdf:
        break;
    }
    return data->ExportPdf(headId, fileName, error);
}

} // namespace orderwin
