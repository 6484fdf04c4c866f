/*
 * Reads the seven payroll settings through the parameter module, but writes them with its own SQL
 * in that module's trSetupParams transaction. Save checks nothing itself, so HasMissingValues and
 * PayDayOf are there for testing the typed values before it is called.
 */
#include "payroll/paydata/paysettings.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace paysettings
{

TPalgaSeaded Read(TdmMainData &main)
{
    TParamsModule &params = *main.Params;
    TPalgaSeaded values;
    params.GetParamStr(QLatin1String(TlPeatLiikHaigusleht), values.tlPeatLiikHaigusleht, QString());
    params.GetParamStr(QLatin1String(PalgaAkTehLiik), values.palgaAkTehLiik, QString());
    params.GetParamStr(QLatin1String(PalgaordTehLiik), values.palgaordTehLiik, QString());
    params.GetParamStr(QLatin1String(PuhkTasuEraldTehLiik), values.puhkTasuEraldTehLiik, QString());
    int day = 0;
    // The text is filled only when a value was found, so a missing pay day stays empty instead of
    // turning into "0".
    if (params.GetParamInt(QLatin1String(PalgaMakseaegPaevi), day, 0))
        values.makseaegPaev = QString::number(day);
    params.GetParamStr(QLatin1String(MaksekorrYldSelgitus), values.maksekorrYldSelgitus, QString());
    int use = 0;
    params.GetParamInt(QLatin1String(KasutaMaksekorrYldSelgitus), use, 0);
    values.kasutaMaksekorrYldSelgitus = use != 0;
    return values;
}

// " 10 " gives 10, while "10a" and "" give 0. "-3" gives -3, so a test for validity must ask for
// at least 1, not just for non-zero.
int PayDayOf(const QString &typed)
{
    bool ok = false;
    const int day = typed.trimmed().toInt(&ok);
    return ok ? day : 0;
}

// The general explanation is not tested, as it may be left empty.
bool HasMissingValues(const TPalgaSeaded &values)
{
    for (const QString *text : { &values.tlPeatLiikHaigusleht, &values.palgaAkTehLiik,
             &values.palgaordTehLiik, &values.puhkTasuEraldTehLiik, &values.makseaegPaev })
        if (text->trimmed().isEmpty()) return true;
    return false;
}

void Save(TdmMainData &main, const TPalgaSeaded &values)
{
    db::Transaction &t = main.Params->trSetupParams;
    t.ensureStarted();
    db::SqlStatement text(&t);
    // Text and numbers live in different columns, hence two statements. Each updates the row of
    // that name or adds it, and leaves the other column of an existing row alone.
    text.setSQL(QStringLiteral("update or insert into SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) "
                               "values (:NAME, :VALUE) matching (PARAM_NAME)"));
    db::SqlStatement number(&t);
    number.setSQL(QStringLiteral("update or insert into SETUP_PARAMS (PARAM_NAME, PARAM_INT_VALUE) "
                                 "values (:NAME, :VALUE) matching (PARAM_NAME)"));
    const auto store = [](db::SqlStatement &s, const char *name, const QVariant &value) {
        s.ParamByName(QStringLiteral("NAME")).setAsString(QLatin1String(name));
        if (value.typeId() == QMetaType::Int)
            s.ParamByName(QStringLiteral("VALUE")).setAsInteger(value.toInt());
        else
            s.ParamByName(QStringLiteral("VALUE")).setAsString(value.toString());
        s.ExecQuery();
        s.Close();
    };
    const QString explanation = values.maksekorrYldSelgitus.trimmed();
    try {
        store(text, TlPeatLiikHaigusleht, values.tlPeatLiikHaigusleht.trimmed());
        store(text, PalgaAkTehLiik, values.palgaAkTehLiik.trimmed());
        store(text, PalgaordTehLiik, values.palgaordTehLiik.trimmed());
        store(text, PuhkTasuEraldTehLiik, values.puhkTasuEraldTehLiik.trimmed());
        store(number, PalgaMakseaegPaevi, PayDayOf(values.makseaegPaev));
        store(text, MaksekorrYldSelgitus, explanation);
        // An explanation of blanks only is trimmed to nothing, so 0 is stored even when the box is
        // ticked.
        store(number, KasutaMaksekorrYldSelgitus,
            (!explanation.isEmpty() && values.kasutaMaksekorrYldSelgitus) ? 1 : 0);
        t.CommitRetaining();
    } catch (...) {
        // Undoes the values already stored when a later one fails; the transaction itself stays
        // open for the parameter module.
        t.RollbackRetaining();
        throw;
    }
}

} // namespace paysettings
