#include "common/dbcore/params.h"
#include "common/dbcore/maindata.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"

// --- company and chart parameters ------------------------------------------------------

bool TdmMainData::FindParam(const QString &name)
{
    trSetupParams.ensureStarted();
    quFindParam.Close();
    quFindParam.ParamByName(QStringLiteral("PARAM_NAME")).setAsString(name.left(40));
    quFindParam.Open();
    return !quFindParam.IsEmpty();
}

bool TdmMainData::GetParamStr(const QString &name, QString &value, const QString &defaultValue)
{
    const auto closer = rtl::onScopeExit([this] { quFindParam.Close(); });
    const bool found = FindParam(name);
    value = found ? quFindParam.FieldByName(QStringLiteral("PARAM_STR_VALUE"))->AsString().trimmed()
                  : defaultValue;
    return found;
}

bool TdmMainData::GetParamInt(const QString &name, int &value, int defaultValue)
{
    const auto closer = rtl::onScopeExit([this] { quFindParam.Close(); });
    const bool found = FindParam(name);
    value = found ? quFindParam.FieldByName(QStringLiteral("PARAM_INT_VALUE"))->AsInteger() : defaultValue;
    return found;
}

bool TdmMainData::GetParamNum(const QString &name, double &value, double defaultValue)
{
    const auto closer = rtl::onScopeExit([this] { quFindParam.Close(); });
    const bool found = FindParam(name);
    value = found ? quFindParam.FieldByName(QStringLiteral("PARAM_NUM_VALUE"))->AsFloat() : defaultValue;
    return found;
}

bool TdmMainData::GetParamDate(const QString &name, QDate &value, const QDate &defaultValue)
{
    const auto closer = rtl::onScopeExit([this] { quFindParam.Close(); });
    const bool found = FindParam(name);
    value = found ? quFindParam.FieldByName(QStringLiteral("PARAM_DATE_VALUE"))->AsDate() : defaultValue;
    return found;
}

QString TdmMainData::GetYldParam(const QString &name, const QString &chartId)
{
    db::TransactionScope scope(trYldParams, db::TransactionScope::Join);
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

TdmMainData::TParamsParts::TParamsParts(TdmMainData *dm)
{
    // Parameters.
    dm->trSetupParams.Params = db::ReadCommittedWait();
    dm->quFindParam.Name = QStringLiteral("quFindParam");
    dm->quFindParam.setSQL(
        QStringLiteral("SELECT PARAM_INT_VALUE, PARAM_NUM_VALUE, PARAM_STR_VALUE, PARAM_DATE_VALUE\n"
                       "FROM SETUP_PARAMS WHERE PARAM_NAME = :PARAM_NAME"));

    // Usage statistics.
    dm->trStatistikad.Params = db::ReadCommittedNoWait();
    dm->trYldStat.Params = db::ReadCommittedWait();
    dm->trLoendaDok.Params = { QStringLiteral("read"), QStringLiteral("read_committed"),
        QStringLiteral("rec_version"), QStringLiteral("nowait") };
    SetupStatisticsDatasets(*dm);

    // Tax registers and holidays.
    dm->trMaksud.Params = db::ReadCommittedWait();
    dm->trFirmaRegistrid.Params = db::ReadCommittedWait();
    SetupTaxRegisterDatasets(*dm);

    // Lookups.
    dm->trMaksustamine.Params = db::ReadCommittedNoWait();
    SetupTradeLookupDatasets(*dm);
}
