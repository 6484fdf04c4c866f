#include "common/dbcore/params.h"
#include "common/dbcore/maindata.h"

#include "common/dbcore/taxregisters.h"
#include "common/dbcore/tradelookups.h"
#include "common/dbcore/usagestats.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"

// --- company and chart parameters ------------------------------------------------------

bool TParamsModule::FindParam(const QString &name)
{
    trSetupParams.ensureStarted();
    quFindParam.Close();
    quFindParam.ParamByName(QStringLiteral("PARAM_NAME")).setAsString(name.left(40));
    quFindParam.Open();
    return !quFindParam.IsEmpty();
}

bool TParamsModule::GetParamStr(const QString &name, QString &value, const QString &defaultValue)
{
    const auto closer = rtl::onScopeExit([this] { quFindParam.Close(); });
    const bool found = FindParam(name);
    value = found ? quFindParam.FieldByName(QStringLiteral("PARAM_STR_VALUE"))->AsString().trimmed()
                  : defaultValue;
    return found;
}

bool TParamsModule::GetParamInt(const QString &name, int &value, int defaultValue)
{
    const auto closer = rtl::onScopeExit([this] { quFindParam.Close(); });
    const bool found = FindParam(name);
    value = found ? quFindParam.FieldByName(QStringLiteral("PARAM_INT_VALUE"))->AsInteger() : defaultValue;
    return found;
}

bool TParamsModule::GetParamNum(const QString &name, double &value, double defaultValue)
{
    const auto closer = rtl::onScopeExit([this] { quFindParam.Close(); });
    const bool found = FindParam(name);
    value = found ? quFindParam.FieldByName(QStringLiteral("PARAM_NUM_VALUE"))->AsFloat() : defaultValue;
    return found;
}

bool TParamsModule::GetParamDate(const QString &name, QDate &value, const QDate &defaultValue)
{
    const auto closer = rtl::onScopeExit([this] { quFindParam.Close(); });
    const bool found = FindParam(name);
    value = found ? quFindParam.FieldByName(QStringLiteral("PARAM_DATE_VALUE"))->AsDate() : defaultValue;
    return found;
}

QString TParamsModule::GetYldParam(const QString &name, const QString &chartId)
{
    db::TransactionScope scope(dm->trYldParams, db::TransactionScope::Join);
    const auto closer = rtl::onScopeExit([this] {
        if (sqlYldParam.Open()) sqlYldParam.Close();
    });
    QString result;
    const QString chart = chartId.trimmed();
    // Only the condition differs; name and chart are always bound.
    sqlYldParam.setSQL(chart.isEmpty()
            ? QStringLiteral("SELECT PARAM_STR_VALUE FROM YLD_PARAMS\n"
                             "WHERE PARAM_NAME = :PARAM_NAME AND KPLAAN_ID IS NULL")
            : QStringLiteral("SELECT PARAM_STR_VALUE FROM YLD_PARAMS\n"
                             "WHERE PARAM_NAME = :PARAM_NAME AND KPLAAN_ID = :KPLAAN_ID"));
    sqlYldParam.ParamByName(QStringLiteral("PARAM_NAME")).setAsString(name);
    if (!chart.isEmpty()) sqlYldParam.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(chart);
    sqlYldParam.ExecQuery();
    if (!sqlYldParam.Eof()) result = sqlYldParam.AsString(0);
    sqlYldParam.Close();
    scope.commit();
    return result;
}

// --- the datasets of this section ------------------------------------------------------

void TParamsModule::Build()
{
    trSetupParams.Params = db::ReadCommittedWait();
    quFindParam.Name = QStringLiteral("quFindParam");
    quFindParam.setSQL(
        QStringLiteral("SELECT PARAM_INT_VALUE, PARAM_NUM_VALUE, PARAM_STR_VALUE, PARAM_DATE_VALUE\n"
                       "FROM SETUP_PARAMS WHERE PARAM_NAME = :PARAM_NAME"));
}

void TUsageStatsModule::Build()
{
    trStatistikad.Params = db::ReadCommittedNoWait();
    trYldStat.Params = db::ReadCommittedWait();
    trLoendaDok.Params = { QStringLiteral("read"), QStringLiteral("read_committed"),
        QStringLiteral("rec_version"), QStringLiteral("nowait") };
    SetupStatisticsDatasets(*dm);
}

void TTaxRegistersModule::Build()
{
    trMaksud.Params = db::ReadCommittedWait();
    trFirmaRegistrid.Params = db::ReadCommittedWait();
    SetupTaxRegisterDatasets(*dm);
}

void TTradeLookupsModule::Build()
{
    trMaksustamine.Params = db::ReadCommittedNoWait();
    SetupTradeLookupDatasets(*dm);
}
