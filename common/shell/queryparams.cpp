/*
 * Tries typed text against a parameter's type and stores it in the query only when it fits.
 * SetQueryParam handles empty text itself and leaves the rest to QueryParamAccepts, which converts
 * on a parameter of its own, so refused text is never stored in the query.
 */
#include "common/shell/queryparams.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"

#include <QLineEdit>

bool QueryParamAccepts(db::Query &query, const QString &paramName, const QString &value)
{
    // Learning the parameter's type asks the server; its refusal (no right,
    // a lost connection) is no fault of the typed value and goes up as it is.
    const db::ParamType type = query.ParamTypeOf(paramName);
    db::Param probe(paramName);
    probe.setAsString(value);
    try {
        switch (type) {
        case db::ParamType::Integer:
            probe.AsLargeInt();
            break;
        case db::ParamType::Number:
            probe.AsFloat();
            break;
        case db::ParamType::Date:
            // An unreadable date counts as refused in both forms, as an invalid result here or as
            // a DbError caught below.
            if (!probe.AsDate().isValid()) return false;
            break;
        case db::ParamType::Timestamp:
            if (!probe.AsDateTime().isValid()) return false;
            break;
        // For the other types nothing is converted and every text is accepted.
        default:
            break;
        }
    } catch (const db::DbError &) {
        return false;
    }
    return true;
}

bool SetQueryParam(db::Query &query, const QString &paramName, const QString &value, const QString &label)
{
    db::Param &param = query.ParamByName(paramName);
    if (value.isEmpty()) {
        param.Clear();
        return true;
    }
    if (!QueryParamAccepts(query, paramName, value)) {
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
            FillPlaces(_(QStringLiteral("'%s' ei ole sobiv %s")), { value, label }), ui::mbOK);
        return false;
    }
    // The text itself is stored, not the value converted during the check.
    query.ParamByName(paramName).setAsString(value);
    return true;
}

bool SetQueryParamFromEdit(
    db::Query &query, const QString &paramName, const QLineEdit *edit, const QString &label)
{
    // A null edit counts as empty text and so clears the parameter.
    return SetQueryParam(query, paramName, edit ? edit->text() : QString(), label);
}
