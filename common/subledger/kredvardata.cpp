/*
 * Keeps the partner side of the warehouse credit module: the debtor's partner, its contacts, the
 * two filter lists and the customer-manager filter. The details hang in a chain: the debtor row
 * feeds quPartneriAndmed, whose PART_ID feeds the contacts. A changed customer manager is applied
 * in one of two ways: by filtering the loaded rows, or by a reload when the SQL had already
 * narrowed them. CustomerManagerFilter is the choice in force and CustomerManagerInSql the one the
 * debtor SQL was built with; together they decide which way is taken.
 */
#include "common/subledger/kredvardata.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/params.h"

namespace
{

TdmOMReskKredFin::TVormMaker &kvProbleemiVormMaker()
{
    static TdmOMReskKredFin::TVormMaker maker;
    return maker;
}

// A filter box's key as the SQL condition on the field: -1 asks for none.
QString kvKeyCondition(const QString &prefix, const QString &field, int key)
{
    // Key 7 with the prefix AND gives "AND PARTNER.AGENT_ID=7". Key 0 stands for no condition and
    // must be stopped by the caller, as it would become "=0" here.
    if (key == -1) return prefix + QLatin1Char(' ') + field + QStringLiteral(" IS NULL");
    return prefix + QLatin1Char(' ') + field + QLatin1Char('=') + QString::number(key);
}

} // namespace

TdmOMReskKredLadu::TdmOMReskKredLadu(QObject *owner)
    : TdmOMReskKredFin(owner)
    , quPartneriAndmed(trAruanne.DefaultDatabase(), &trAruanne)
    , quPartneriKontaktisikud(trAruanne.DefaultDatabase(), &trAruanne)
    , quAgendidFiltLU(trAruanne.DefaultDatabase(), &trAruanne)
    , quKoostooPartnerid(trAruanne.DefaultDatabase(), &trAruanne)
{
    setObjectName(QStringLiteral("dmOMReskKredLadu"));
    quPartneriAndmed.Name = QStringLiteral("quPartneriAndmed");
    quPartneriAndmed.ReadOnly = true;
    // A sub-account may stand in several account groups of one partner.
    quPartneriAndmed.setSQL(QStringLiteral(
        "SELECT FIRST 1 PARTNER.AADR, PARTNER.AGENT_ID, PARTNER.ARVE_EPOST, PARTNER.ARVE_EPOSTIGA, "
        "PARTNER.ARVE_FAKSIGA, PARTNER.ARVE_FAX, PARTNER.ARVE_POSTAADR, PARTNER.ARVE_POSTIGA, "
        "PARTNER.E_POST, "
        "PARTNER.EESNIMI, PARTNER.EVREGNR, PARTNER.FAX, PARTNER.FULL_NAME, PARTNER.ISIKUKOOD, "
        "PARTNER.JUHT_NIMI, PARTNER.JUHT_PERE, PARTNER.KASUTA_TEIST_KEELT, PARTNER.KOMMENT, PARTNER.KOOD, "
        "PARTNER.KRED_LIM, PARTNER.NIMI, PARTNER.PERENIMI, PARTNER.OMVORM, PARTNER.PART_ID, "
        "PARTNER.POSTAADR, PARTNER.PREFIKS, PARTNER.RAAMV_NIMI, PARTNER.RAAMV_PERE, PARTNER.REGNR, "
        "PARTNER.TEL, PARTNER.TEL2, PARTNER.VOLA_SEIS_KOOD, VOLA_SEISUNDID.VOLA_SEIS_NIMI, "
        "CAST(COALESCE(TRIM(PARTNER.JUHT_NIMI), '') || ' ' || COALESCE(TRIM(PARTNER.JUHT_PERE), '') "
        "AS VARCHAR(201)) AS JUHT_FULLNAME FROM PARTNER "
        "JOIN PART_AK_VAST ON PART_AK_VAST.PART_ID = PARTNER.PART_ID "
        "LEFT JOIN VOLA_SEISUNDID ON VOLA_SEISUNDID.VOLA_SEIS_KOOD = PARTNER.VOLA_SEIS_KOOD "
        "WHERE PART_AK_VAST.ALLKONTO_NR = :ALLKONTO_NR ORDER BY PART_AK_VAST.AKG_ID"));
    // The current debtor row supplies :ALLKONTO_NR. When the sub-account stands in several groups,
    // FIRST 1 with the order takes the one with the lowest AKG_ID.
    quPartneriAndmed.setMaster(&tamProbleemsedPartnerid);

    quPartneriKontaktisikud.Name = QStringLiteral("quPartneriKontaktisikud");
    quPartneriKontaktisikud.ReadOnly = true;
    // The contact's own row names no one: the person's name comes with it.
    quPartneriKontaktisikud.setSQL(
        QStringLiteral("SELECT PART_KONT.*, ISIKUD_VIEW.KOGUNIMI AS ISIK_NIMI FROM PART_KONT "
                       "LEFT JOIN ISIKUD_VIEW ON ISIKUD_VIEW.ISIK_ID = PART_KONT.ISIK_ID "
                       "WHERE PART_KONT.PART_ID = :PART_ID ORDER BY ISIKUD_VIEW.KOGUNIMI"));
    quPartneriKontaktisikud.setMaster(&quPartneriAndmed);

    quAgendidFiltLU.Name = QStringLiteral("quAgendidFiltLU");
    quAgendidFiltLU.ReadOnly = true;
    // JRK keeps "(kõik)" first and "(puudub)" last whatever the agents are called. The casts give
    // the two text parameters a type, which a bare parameter in a select list lacks.
    quAgendidFiltLU.setSQL(QStringLiteral(
        "SELECT AGENT_ID, AGENT_NIMI FROM (SELECT 0 AS JRK, 0 AS AGENT_ID, "
        "CAST(:KOIK AS VARCHAR(163)) AS AGENT_NIMI FROM RDB$DATABASE UNION ALL "
        "SELECT 1, PART_ID, FULL_NAME FROM PARTN_AGENDID UNION ALL "
        "SELECT 2, -1, CAST(:PUUDUB AS VARCHAR(163)) FROM RDB$DATABASE) ORDER BY JRK, AGENT_NIMI"));

    quKoostooPartnerid.Name = QStringLiteral("quKoostooPartnerid");
    quKoostooPartnerid.ReadOnly = true;
    quKoostooPartnerid.setSQL(
        QStringLiteral("SELECT PART_ID, PART_NIMI FROM (SELECT PART_ID, FULL_NAME AS PART_NIMI FROM PARTNER "
                       "WHERE PART_G_KOOD = :GRUPP UNION ALL "
                       "SELECT -1, CAST(:PUUDUB AS VARCHAR(163)) FROM RDB$DATABASE UNION ALL "
                       "SELECT 0, CAST(:KOIK AS VARCHAR(163)) FROM RDB$DATABASE) ORDER BY PART_NIMI"));

    // The lookup list is open before the cases are read (OpenLookups).
    quProbleemid.AddLookupField(QStringLiteral("KOOSTOO_PART_NIMI"), QStringLiteral("KOOSTOO_PART_ID"),
        quKoostooPartnerid, QStringLiteral("PART_ID"), QStringLiteral("PART_NIMI"), db::FieldType::String,
        163);

    // This sets the test without switching it on; ApplyPartnerFilter does that. AcceptsDebtor is
    // virtual, so a derived module's version is the one asked when rows are tested later.
    tamProbleemsedPartnerid.setFilter([this](db::DataSet &row) { return AcceptsDebtor(row); });

    // "(puudub)" and "(kõik)" are choices of the list, not partners: a case
    // keeps no cooperation partner for them.
    quProbleemid.BeforePost = [](db::DataSet &ds) {
        db::Field *partner = ds.FindField(QStringLiteral("KOOSTOO_PART_ID"));
        // Clearing the key stores NULL, which is what the "(puudub)" filter looks for with IS
        // NULL.
        if (partner && !partner->IsNull() && partner->AsInteger() <= 0) partner->Clear();
    };
}

void TdmOMReskKredLadu::SetProbleemiVormMaker(TVormMaker maker)
{
    kvProbleemiVormMaker() = std::move(maker);
}

TMitukontotVorm *TdmOMReskKredLadu::InnerTeeProbleemiVorm()
{
    if (!kvProbleemiVormMaker()) throw EAppError(QStringLiteral("TdmOMReskKredLadu::InnerTeeProbleemiVorm"));
    return kvProbleemiVormMaker()(*this);
}

TKredLaduVorm *TdmOMReskKredLadu::laduVorm() const
{
    return dynamic_cast<TKredLaduVorm *>(GetKredProbForm());
}

// Also records state: the key read here becomes the filter in force and the key behind the rows
// about to be loaded. ReadPartnerFilter relies on that record, so call this for SQL that is then
// really run. Without a window the previous filter stays.
QString TdmOMReskKredLadu::GetPartnerExistsCondition(const QString &prefix)
{
    // The debtor SQL follows what the box shows at the time it is built,
    // the remembered choice included.
    if (TKredLaduVorm *vorm = laduVorm()) CustomerManagerFilter = vorm->CustomerManagerKey();
    CustomerManagerInSql = CustomerManagerFilter;
    if (CustomerManagerFilter == 0) return QString();
    return kvKeyCondition(prefix, QStringLiteral("PARTNER.AGENT_ID"), CustomerManagerFilter);
}

QString TdmOMReskKredLadu::GetProblemExtraCondition(const QString &prefix)
{
    TKredLaduVorm *vorm = laduVorm();
    if (!vorm) return QString();
    const QVariant key = vorm->CooperationPartnerKey();
    if (!key.isValid() || key.isNull() || key.toInt() == 0) return QString();
    return kvKeyCondition(prefix, QStringLiteral("LAEKUMISE_PROBLEEMID.KOOSTOO_PART_ID"), key.toInt());
}

bool TdmOMReskKredLadu::IsPartnerFilterSet()
{
    return CustomerManagerFilter != 0;
}

bool TdmOMReskKredLadu::ReadPartnerFilter()
{
    TKredLaduVorm *vorm = laduVorm();
    const int key = vorm ? vorm->CustomerManagerKey() : 0;
    if (key == CustomerManagerFilter) return false;
    // Rows loaded with 0 hold the answer for a choice of 7 and later of 9, as CustomerManagerInSql
    // stays 0 and both are narrowed in memory. Rows loaded for 7 lack the others, so a change to 9
    // or 0 has to go to the database; the answer is then false because nothing is left to filter.
    if (CustomerManagerInSql == 0) {
        // The rows loaded are all customer managers' rows.
        CustomerManagerFilter = key;
        return true;
    }
    CustomerManagerFilter = key;
    RefreshProblems(1);
    return false;
}

void TdmOMReskKredLadu::ApplyPartnerFilter()
{
    if (!ReadPartnerFilter()) return;
    const bool on = IsPartnerFilterSet();
    // A filter already on is evaluated again only when it is given anew.
    if (on && tamProbleemsedPartnerid.Filtered())
        tamProbleemsedPartnerid.setFilter([this](db::DataSet &row) { return AcceptsDebtor(row); });
    else
        tamProbleemsedPartnerid.setFiltered(on);
    // The former debtor may have been filtered out; moving to the first accepted row also brings
    // the detail queries along.
    if (tamProbleemsedPartnerid.Active()) tamProbleemsedPartnerid.First();
}

// The debtor rows come first because the partner query takes its parameter from them, and the
// contacts take theirs from the partner. Queries already open are left to follow their master.
void TdmOMReskKredLadu::RefreshProblems(int mode)
{
    TdmOMReskKredFin::RefreshProblems(mode);
    if (!quPartneriAndmed.Active()) quPartneriAndmed.Open();
    if (!quPartneriKontaktisikud.Active()) quPartneriKontaktisikud.Open();
}

bool TdmOMReskKredLadu::AcceptsDebtor(db::DataSet &row) const
{
    if (CustomerManagerFilter == 0) return true;
    db::Field *agent = row.FindField(QStringLiteral("AGENT_ID"));
    // A missing field, NULL and 0 all count as no agent. With filter -1 a row with NULL passes and
    // one with agent 7 does not; with filter 7 it is the other way round.
    const int id = agent && !agent->IsNull() ? agent->AsInteger() : 0;
    if (CustomerManagerFilter == -1) return id == 0;
    return id == CustomerManagerFilter;
}

// Compares names without regard to case or outer spaces. The 0 for no match equals the "(kõik)"
// key, so a caller has to test the result before using it as a choice of agent.
int TdmOMReskKredLadu::OwnAgentId()
{
    if (!dmMainData || dmMainData->UserName.trimmed().isEmpty()) return 0;
    if (!trAruanne.Active()) trAruanne.StartTransaction();
    db::Query q(trAruanne.DefaultDatabase(), &trAruanne);
    q.setSQL(QStringLiteral("SELECT FIRST 1 PART_ID FROM PARTN_AGENDID "
                            "WHERE UPPER(TRIM(SYSNIMI)) = UPPER(TRIM(CAST(:USR AS VARCHAR(31))))"));
    q.ParamByName(QStringLiteral("USR")).setAsString(dmMainData->UserName.trimmed());
    q.Open();
    const int id = q.Eof() ? 0 : q.FieldByName(QStringLiteral("PART_ID"))->AsInteger();
    q.Close();
    return id;
}

void TdmOMReskKredLadu::OpenLookups()
{
    if (!trAruanne.Active()) trAruanne.StartTransaction();
    // The parameters go in before Open. An open list is left alone, so a repeated call runs no
    // query for it and keeps the rows read first.
    if (!quAgendidFiltLU.Active()) {
        quAgendidFiltLU.ParamByName(QStringLiteral("KOIK")).setAsString(_("(kõik)"));
        quAgendidFiltLU.ParamByName(QStringLiteral("PUUDUB")).setAsString(_("(puudub)"));
        quAgendidFiltLU.Open();
    }
    if (!quKoostooPartnerid.Active()) {
        QString group;
        if (dmMainData && dmMainData->Params)
            dmMainData->Params->GetParamStr(QStringLiteral("INKASSO_PARTNERI_GRUPP"), group, QString());
        quKoostooPartnerid.ParamByName(QStringLiteral("GRUPP")).setAsString(group.trimmed());
        quKoostooPartnerid.ParamByName(QStringLiteral("KOIK")).setAsString(_("(kõik)"));
        quKoostooPartnerid.ParamByName(QStringLiteral("PUUDUB")).setAsString(_("(puudub)"));
        quKoostooPartnerid.Open();
    }
}
