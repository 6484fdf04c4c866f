#include "payroll/paycardwin/kaarditrykk.h"

#include "common/finders/datasetfilter.h"
#include "common/printdata/payprinterdata.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/params.h"

#include <QFile>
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

QByteArray LoadTrykivorm(TfmPalkBaasPrinterData &data, const QString &tehLiik)
{
    data.StartTransactions();
    db::Query &kind = *data.quOtsiTehLiik;
    kind.Close();
    kind.ParamByName(QStringLiteral("TEH_LIIK_KOOD")).setAsString(tehLiik.trimmed());
    kind.Open();
    const bool none = kind.IsEmpty() || kind.FieldByName(QStringLiteral("TRYKIVORM_ID"))->IsNull();
    const int formId = none ? 0 : kind.FieldByName(QStringLiteral("TRYKIVORM_ID"))->AsInteger();
    // 2 links a form of the company's own, anything else one of the common
    // database.
    const bool own = !none && kind.FieldByName(QStringLiteral("TRYKIVORM_OMA"))->AsInteger() == 2;
    kind.Close();
    if (none) return QByteArray();
    return data.ReadPrintForm(formId, own);
}

bool WritePdfFile(const QString &fileName, const std::function<bool(const QString &)> &writer, QString *error)
{
    const auto fail = [&](const char *text) {
        if (error) *error = FillPlaces(_(QString::fromUtf8(text)), { fileName });
        return false;
    };
    if (QFile::exists(fileName) && !QFile::remove(fileName)) return fail("Faili '%s' ei saa üle kirjutada");
    bool written = false;
    try {
        written = writer(fileName);
    } catch (...) {
        QFile::remove(fileName);
        throw;
    }
    if (written && QFile::exists(fileName)) return true;
    QFile::remove(fileName);
    return fail("PDF faili '%s' kirjutamine ebaõnnestus!");
}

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
    TPrintDataCloser closer { data.get() };
    const QByteArray form = LoadTrykivorm(*data, tehLiik);
    if (form.isEmpty()) return fail(failed(QStringLiteral("Trükivorm määramata!")));
    // Every card of the condition in one run: the head is read by it, not
    // by one card's key.
    if (headId == 0) SetDataSetWhere(data->DOKUMENDI_PAIS.get(), condition);
    data->OpenData(headId);
    TReportPrinterDialog &dialog = *data->ReportPrinterDialog1;
    dialog.LoadFromBytes(form);
    if (dialog.Report() && copies > 0) dialog.Report()->PrinterSettings.Copies = copies;
    switch (viis) {
    case TTrykiViis::Print:
        dialog.Print();
        return true;
    case TTrykiViis::Preview:
        dialog.Preview();
        return true;
    case TTrykiViis::Pdf:
        break;
    }
    return WritePdfFile(
        fileName, [&dialog](const QString &name) { return dialog.ExportToPdf(name); }, error);
}

} // namespace paycardwin
