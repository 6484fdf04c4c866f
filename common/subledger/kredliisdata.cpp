#include "common/subledger/kredliisdata.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/linkmessenger.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

namespace
{

TdmOMReskKredFin::TVormMaker &klProbleemiVormMaker()
{
    static TdmOMReskKredFin::TVormMaker maker;
    return maker;
}

} // namespace

TdmOMReskKredLiis::TdmOMReskKredLiis(QObject *owner)
    : TdmOMReskKredLadu(owner)
    , quPartneriLepinguteAndmed(trAruanne.DefaultDatabase(), &trAruanne)
    , quProblMemoHead(trAruanne.DefaultDatabase(), &trAruanne)
{
    setObjectName(QStringLiteral("dmOMReskKredLiis"));
    LeasingMode = true;

    quPartneriLepinguteAndmed.Name = QStringLiteral("quPartneriLepinguteAndmed");
    quPartneriLepinguteAndmed.ReadOnly = true;
    quPartneriLepinguteAndmed.setSQL(QStringLiteral(
        "SELECT LI.LEPING_ID, L.NIMI, LI.LEP_ISE_ID, LI.LEPINGU_LIIK_ID, LI.LEPINGU_LIIK_NIMI, "
        "LI.LEPINGU_KLASS, LI.ALGUS, LI.ESIMENE, LI.MAKSEPAEV, LI.PART_ID, LI.PART_NIMI, LI.ISIK_ID, "
        "LI.ISIK_NIMI, LI.AGENT_ID, LI.AGENT_NIMI, LI.GR_LIIK_KOOD, LI.VERSIOON_L, LI.STATE, LI.MADE, "
        "LI.MADE_BY, LI.GRAAFIKU_PUNKTE, LI.INTRESS, LI.INTRESS_ALATES, LI.MAKSUMUS_KMTA, "
        "LI.MAKSUMUS_KMGA, LI.MAKSEPUHKUST, LI.OMAFIN_ABS, LI.OMAFIN_PROTS, LI.LAENUSUMMA, "
        "LI.LEPINGU_KUUP, LI.GRAAF_VAL, LI.ARV_VAL, LI.DEF_KURSS, LI.LEPINGU_TASU, LI.VIITE_NR, "
        "LI.JOUST_KANDE_NR, LI.JOUST_KUUP, LI.TYHIST_KUUP, LI.TRYKI_ARVED, LI.LEPING_KOMMENT, "
        "LI.VALJUV_LEPING_NR, LI.KINDL_PART_ID, LI.KINDL_PART_NIMI, LI.ESIMENE_INTRESS, "
        "LI.INTR_MUUTM_PER, LI.LOPP_A_DOK_NR, LI.LOPP_A_DOK_TYYP, LI.KR_KULU_MAAR, "
        "LI.LAEKUMISE_PROGNOOS, LI.EURIB_KURSS, LI.VIIVISE_MAAR, "
        "CASE WHEN LI.TYHIST_KUUP IS NULL THEN '' ELSE CAST(:LOPETATUD AS VARCHAR(30)) END "
        "AS LEP_LOPETATUD FROM LEPING_ISE LI LEFT JOIN LEPING L ON L.LEPING_ID = LI.LEPING_ID "
        "WHERE LI.PART_ID = :PART_ID AND LI.JOUST_KUUP IS NOT NULL AND LI.STATE IN (0, 4) "
        "ORDER BY CASE WHEN LI.TYHIST_KUUP IS NULL THEN 0 ELSE 1 END, LI.LEPINGU_KLASS, "
        "LI.LEPINGU_KUUP"));
    quPartneriLepinguteAndmed.ParamByName(QStringLiteral("LOPETATUD")).setAsString(_("(lõpetatud)"));
    quPartneriLepinguteAndmed.setMaster(&quPartneriAndmed);

    quProblMemoHead.Name = QStringLiteral("quProblMemoHead");
    quProblMemoHead.setSQL(QStringLiteral(
        "SELECT H.LAEK_PROB_MEM_HEAD_ID, H.LAEK_PROB_ID, H.KUUPAEV, H.MADE, H.MADE_BY, H.PART_ID, "
        "H.KONTO_NR, H.ALLKONTO_NR, H.AGENT_ID, A.FULL_NAME AS AGENT_NIMI, H.VAL_KOOD, H.TEGEVUSKAVA "
        "FROM LAEK_PROB_MEMO_HEAD H LEFT JOIN PARTN_AGENDID A ON A.PART_ID = H.AGENT_ID "
        "WHERE H.LAEK_PROB_ID = :LAEK_PROB_ID AND H.DELETED IS NULL ORDER BY H.KUUPAEV, "
        "H.LAEK_PROB_MEM_HEAD_ID"));
    // A memo is made by the generation, never typed in here.
    quProblMemoHead.Update.ModifySQL = QStringLiteral(
        "UPDATE LAEK_PROB_MEMO_HEAD SET TEGEVUSKAVA = :TEGEVUSKAVA WHERE LAEK_PROB_MEM_HEAD_ID = "
        ":OLD_LAEK_PROB_MEM_HEAD_ID");
    quProblMemoHead.setMaster(&quProbleemid);
    quProblMemoHead.BeforeInsert = [](db::DataSet &) {
        ui::ShowMessage(_("Probleemimemo tuleb enne koostada"));
        throw db::Abort();
    };
    quProblMemoHead.BeforeEdit = [this](db::DataSet &ds) {
        TKredLiisVorm *vorm = liisVorm();
        if (vorm && !vorm->AskShowOpenMemo(db::col::optionalInteger(ds, "LAEK_PROB_MEM_HEAD_ID")))
            throw db::Abort();
    };
    quProblMemoHead.AfterPost = [this](db::DataSet &) { trAruanne.CommitRetaining(); };

    quPartneriAndmed.AfterOpen = [this](db::DataSet &) {
        quPartneriLepinguteAndmed.Open();
        if (GetKredProbForm() && quProbleemid.Active()) quProblMemoHead.Open();
    };
    quPartneriAndmed.BeforeClose = [this](db::DataSet &) {
        quProblMemoHead.Close();
        quPartneriLepinguteAndmed.Close();
    };
    quAgendidFiltLU.AfterOpen = [this](db::DataSet &agents) {
        tamAgendidFiltLU.Close();
        tamAgendidFiltLU.FieldDefs.clear();
        tamAgendidFiltLU.CopyFrom(agents);
        tamAgendidFiltLU.First();
    };
    quAgendidFiltLU.AfterClose = [this](db::DataSet &) { tamAgendidFiltLU.Close(); };
}

void TdmOMReskKredLiis::SetProbleemiVormMaker(TVormMaker maker)
{
    klProbleemiVormMaker() = std::move(maker);
}

TMitukontotVorm *TdmOMReskKredLiis::InnerTeeProbleemiVorm()
{
    if (!klProbleemiVormMaker()) throw EAppError(QStringLiteral("TdmOMReskKredLiis::InnerTeeProbleemiVorm"));
    return klProbleemiVormMaker()(*this);
}

TKredLiisVorm *TdmOMReskKredLiis::liisVorm() const
{
    return dynamic_cast<TKredLiisVorm *>(GetKredProbForm());
}

bool TdmOMReskKredLiis::IsPartnerFilterSet()
{
    return TdmOMReskKredLadu::IsPartnerFilterSet() || DebtHandlerFilter != 0;
}

bool TdmOMReskKredLiis::ReadPartnerFilter()
{
    const bool warehouse = TdmOMReskKredLadu::ReadPartnerFilter();
    TKredLiisVorm *vorm = liisVorm();
    if (!vorm) return warehouse;
    const int key = vorm->DebtHandlerKey();
    if (key == DebtHandlerFilter) return warehouse;
    DebtHandlerFilter = key;
    return true;
}

bool TdmOMReskKredLiis::AcceptsDebtor(db::DataSet &row) const
{
    if (!TdmOMReskKredLadu::AcceptsDebtor(row)) return false;
    if (DebtHandlerFilter == 0) return true;
    const db::Field *handler = row.FindField(QStringLiteral("VOLA_MENETLEJA"));
    const int id = handler && !handler->IsNull() ? handler->AsInteger() : 0;
    if (DebtHandlerFilter == -1) return id == 0;
    return id == DebtHandlerFilter;
}

void TdmOMReskKredLiis::OpenContract(db::DataSet &dataSet)
{
    const int contract = db::col::optionalInteger(dataSet, "LEPING_ID");
    if (contract <= 0) return;
    if (TMessageSenderKelTs *messenger = TMessageSenderKelTs::Instance())
        messenger->SendLepingLink(contract, QString());
}

namespace subledger
{

TdmOMReskKredFin *MakeCompanyCreditModule(bool hasContracts, bool usesWarehouse)
{
    if (hasContracts) return new TdmOMReskKredLiis();
    if (usesWarehouse) return new TdmOMReskKredLadu();
    return new TdmOMReskKredFin();
}

} // namespace subledger
