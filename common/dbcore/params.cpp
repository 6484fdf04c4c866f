#include "common/dbcore/params.h"
#include "common/dbcore/maindata.h"

#include "common/dbcore/taxregisters.h"
#include "common/dbcore/tradelookups.h"
#include "common/dbcore/usagestats.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/tablesql.h"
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

namespace
{

// A read that started the transaction ends it: one that may write, left
// open by a read, would keep the engine from collecting old record versions
// for the rest of the session. A transaction the caller had open stays.
template <class Read> bool readParam(TParamsModule &params, const QString &name, Read read)
{
    db::TransactionScope scope(params.trSetupParams, db::TransactionScope::Join);
    bool found = false;
    {
        const auto closer = rtl::onScopeExit([&params] { params.quFindParam.Close(); });
        found = params.FindParam(name);
        read(found ? &params.quFindParam : nullptr);
    }
    scope.commit();
    return found;
}

} // namespace

bool TParamsModule::GetParamStr(const QString &name, QString &value, const QString &defaultValue)
{
    return readParam(*this, name, [&](db::Query *row) {
        value
            = row ? row->FieldByName(QStringLiteral("PARAM_STR_VALUE"))->AsString().trimmed() : defaultValue;
    });
}

bool TParamsModule::GetParamInt(const QString &name, int &value, int defaultValue)
{
    return readParam(*this, name, [&](db::Query *row) {
        value = row ? row->FieldByName(QStringLiteral("PARAM_INT_VALUE"))->AsInteger() : defaultValue;
    });
}

bool TParamsModule::GetParamNum(const QString &name, double &value, double defaultValue)
{
    return readParam(*this, name, [&](db::Query *row) {
        value = row ? row->FieldByName(QStringLiteral("PARAM_NUM_VALUE"))->AsFloat() : defaultValue;
    });
}

bool TParamsModule::GetParamDate(const QString &name, QDate &value, const QDate &defaultValue)
{
    return readParam(*this, name, [&](db::Query *row) {
        value = row ? row->FieldByName(QStringLiteral("PARAM_DATE_VALUE"))->AsDate() : defaultValue;
    });
}

bool TParamsModule::SetSetupParamInt(const QString &name, int value)
{
    trSetupParams.ensureStarted();
    // Read again at every call: rows kept from an earlier one may be older
    // than what another user stored since, and a stale equal value would
    // leave the change unwritten.
    quSetupParams.Close();
    quSetupParams.Open();
    try {
        bool found = false;
        for (quSetupParams.First(); !quSetupParams.Eof(); quSetupParams.Next())
            if (quSetupParams.FieldByName(QStringLiteral("PARAM_NAME"))->AsString().trimmed() == name) {
                found = true;
                break;
            }
        db::Field *stored = quSetupParams.FieldByName(QStringLiteral("PARAM_INT_VALUE"));
        if (found && !stored->IsNull() && stored->AsInteger() == value) return true;
        if (found) {
            quSetupParams.Edit();
        } else {
            quSetupParams.Append();
            quSetupParams.FieldByName(QStringLiteral("PARAM_NAME"))->setAsString(name);
        }
        stored->setAsInteger(value);
        quSetupParams.Post();
        trSetupParams.CommitRetaining();
    } catch (...) {
        if (quSetupParams.State() == db::DataSetState::Edit
            || quSetupParams.State() == db::DataSetState::Insert)
            quSetupParams.Cancel();
        throw;
    }
    return true;
}

namespace
{
// The secret the procedure hands the caller's role, read in the given
// transaction; name and chart (when the procedure takes one) are bound.
QString serviceSecret(db::Transaction &tr, const QString &sql, const QString &name, const QString *chart)
{
    db::TransactionScope scope(tr, db::TransactionScope::Join);
    QString value;
    try {
        db::SqlStatement s(&tr);
        s.setSQL(sql);
        s.ParamByName(QStringLiteral("PARAM_NAME")).setAsString(name.left(40));
        if (chart) s.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(chart->trimmed());
        s.ExecQuery();
        if (!s.Eof()) value = s.AsString(0).trimmed();
        s.Close();
    } catch (const db::DbError &e) {
        // A reader's role may not run it: for him the service is not set up.
        if (e.gdsCode() != db::gds::no_priv) throw;
        return QString();
    }
    scope.commit();
    return value;
}
} // namespace

QString TParamsModule::GetServiceSecret(const QString &name)
{
    return serviceSecret(trSetupParams,
        QStringLiteral("SELECT SALADUS FROM VALISTEENUSE_SALADUS(:PARAM_NAME)"), name, nullptr);
}

QString TParamsModule::GetYldServiceSecret(const QString &name, const QString &chartId)
{
    return serviceSecret(dm->trYldParams,
        QStringLiteral("SELECT SALADUS FROM YLD_VALISTEENUSE_SALADUS(:PARAM_NAME, :KPLAAN_ID)"), name,
        &chartId);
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
                       "FROM SETUP_PARAMS_VIEW WHERE PARAM_NAME = :PARAM_NAME"));

    quSetupParams.Name = QStringLiteral("quSetupParams");
    quSetupParams.setSQL(QStringLiteral(
        "select KAS_KOOD, PARAM_ID, PARAM_INT_VALUE, PARAM_NAME, PARAM_NUM_VALUE, PARAM_STR_VALUE, "
        "PARAM_DATE_VALUE, PARAM_COMMENT\n"
        "from SETUP_PARAMS_VIEW\n"
        "order by PARAM_NAME"));
    const db::UpdateSql update = db::TableUpdateSql(QStringLiteral("SETUP_PARAMS"),
        db::ColumnList("PARAM_ID,PARAM_NAME,PARAM_INT_VALUE,PARAM_NUM_VALUE,PARAM_STR_VALUE,"
                       "PARAM_DATE_VALUE,PARAM_COMMENT,KAS_KOOD"),
        { QStringLiteral("PARAM_ID") });
    quSetupParams.Update.InsertSQL = update.InsertSQL;
    quSetupParams.Update.ModifySQL = update.ModifySQL;
    quSetupParams.Update.DeleteSQL = update.DeleteSQL;
    quSetupParams.BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("PARAM_ID"), QStringLiteral("PARAM_ID_GEN"));
    };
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
