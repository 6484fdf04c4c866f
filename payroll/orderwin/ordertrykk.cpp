#include "payroll/orderwin/ordertrykk.h"

#include "common/finders/datasetfilter.h"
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
    const QByteArray form = paycardwin::LoadTrykivorm(*data, tehLiik);
    if (form.isEmpty()) return fail("Trükivorm määramata!");
    if (headId == 0) SetDataSetWhere(data->DOKUMENDI_PAIS.get(), condition);
    data->OpenData(headId);
    TReportPrinterDialog &dialog = *data->ReportPrinterDialog1;
    dialog.LoadFromBytes(form);
    if (dialog.Report() && copies > 0) dialog.Report()->PrinterSettings.Copies = copies;
    switch (viis) {
    case paycardwin::TTrykiViis::Print:
        dialog.Print();
        return true;
    case paycardwin::TTrykiViis::Preview:
        dialog.Preview();
        return true;
    case paycardwin::TTrykiViis::Pdf:
        break;
    }
    return paycardwin::WritePdfFile(
        fileName, [&dialog](const QString &name) { return dialog.ExportToPdf(name); }, error);
}

} // namespace orderwin
