#include "warehouse/reports/reportperiod.h"

#include "common/finders/filtertext.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "platform/ui/uiservice.h"

#include <QLineEdit>

namespace
{

bool frd_readDate(QLineEdit *edit, rtl::TDateTime &value, bool writeBack)
{
    value = 0;
    const QString typed = edit->text().trimmed();
    if (typed.isEmpty()) return true;
    bool ok = false;
    try {
        const QString completed = dmLaduMainData ? dmLaduMainData->NormalizeDateText(typed) : typed;
        ok = ParseDateText(::NormalizeDateText(completed), 0, &value);
    } catch (const EAppError &) {
        ok = false;
    }
    if (!ok || value <= 0) {
        value = 0;
        edit->setFocus();
        ui::ShowMessage(_(QStringLiteral("'%1' ei ole sobiv kuupäev")).arg(typed));
        return false;
    }
    if (writeBack) edit->setText(DateToDMYStr(value));
    return true;
}

} // namespace

namespace warehouse
{

bool ReadPeriod(
    QLineEdit *startEdit, QLineEdit *endEdit, rtl::TDateTime &start, rtl::TDateTime &end, bool writeBack)
{
    if (!frd_readDate(startEdit, start, writeBack) || !frd_readDate(endEdit, end, writeBack)) return false;
    if (start > 0 && end > 0 && end < start) {
        endEdit->setFocus();
        ui::ShowMessage(_(QStringLiteral("Perioodi lõpp on enne algust!")));
        return false;
    }
    return true;
}

} // namespace warehouse
