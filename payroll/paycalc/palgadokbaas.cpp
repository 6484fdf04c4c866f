#include "payroll/paycalc/palgadokbaas.h"

#include "common/dbcore/maindata.h"
#include "payroll/paydata/toopalkfirma.h"

TdmPalgaDokBaas::TdmPalgaDokBaas(TdmTooPalkFirma &palkFirma, QObject *owner)
    : TdmLBaasData(owner)
    , palk(palkFirma)
    , dm(palkFirma.Main())
{
}

TdmPalgaDokBaas::~TdmPalgaDokBaas() = default;

int TdmPalgaDokBaas::GetState() { return TdmLBaasData::GetState(); }
bool TdmPalgaDokBaas::SetKinnitatud(bool) { return false; }
QString TdmPalgaDokBaas::GetTehLiik() { return {}; }
db::Field *TdmPalgaDokBaas::GetKandeHeadIdField() { return nullptr; }
db::DataSet *TdmPalgaDokBaas::GetVarDataSet(const QString &, QString *) { return nullptr; }
bool TdmPalgaDokBaas::GetContVar(ContInpVar &) { return false; }
void TdmPalgaDokBaas::ContVarCallback(ContInpVar *) { }
QString TdmPalgaDokBaas::GetValKood() { return {}; }
QDate TdmPalgaDokBaas::GetIsikuKuupaev(const QString &name) { return GetKuupaev(name); }
double TdmPalgaDokBaas::GetVariable(const QString &, bool &found) { found = false; return 0; }
double TdmPalgaDokBaas::GetFunctionValue(const QString &, const double *, int, bool &found) { found = false; return 0; }
QString TdmPalgaDokBaas::GetTextVariable(const QString &, bool &found) { found = false; return {}; }
VarData TdmPalgaDokBaas::GetTypedValue(const QString &) { return VarData(); }
QString TdmPalgaDokBaas::GetDokNimetus() { return {}; }
int TdmPalgaDokBaas::ExecSql(const QString &) { return -1; }
bool TdmPalgaDokBaas::IsKinnitatud() { return false; }
bool TdmPalgaDokBaas::Konteeri(const TKontKandeInfo &) { return false; }
void TdmPalgaDokBaas::SetKandeHeadId() { }
bool TdmPalgaDokBaas::GetKontKandeInfo(TKontKandeInfo &info) { info = {}; return false; }
bool TdmPalgaDokBaas::KustutaKanne(const TKontKandeInfo &) { return false; }
double TdmPalgaDokBaas::GetMaksuMaar(const QString &, const QDate &, bool &found) { found = false; return 0; }
double TdmPalgaDokBaas::EvalValem(const QString &) { return 0; }
bool TdmPalgaDokBaas::EvalTingimus(const QString &) { return false; }
int TdmPalgaDokBaas::GetIsikId() { return 0; }
void TdmPalgaDokBaas::OnKanneSaved(int headId, int) { SalvestatudKandeHeadId = headId; }
bool TdmPalgaDokBaas::FirstGroupRow(ContVarGroup *) { return false; }
bool TdmPalgaDokBaas::NextGroupRow(ContVarGroup *) { return false; }
QString TdmPalgaDokBaas::OnPalgaDokStateGetText(const db::Field &, bool) { return {}; }
QString TdmPalgaDokBaas::OnBoolJahEiGetText(const db::Field &, bool) { return {}; }
void TdmPalgaDokBaas::MyBoolFieldSetText(db::Field &, const QString &) { }
void TdmPalgaDokBaas::OnDateFieldSetText(db::Field &, const QString &) { }
void TdmPalgaDokBaas::OnNumericFieldSetText(db::Field &, const QString &) { }
void TdmPalgaDokBaas::OnSetInputTextCheck(db::Field &, const QString &) { }
TPalgaKonstandid &TdmPalgaDokBaas::Konstandid()
{
    if (!m_konstandid) m_konstandid = std::make_unique<TPalgaKonstandid>(palk);
    return *m_konstandid;
}
void TdmPalgaDokBaas::Teata(const QString &text) { Vead << text; }
db::Field *TdmPalgaDokBaas::HeadField(const char *) { return nullptr; }
bool TdmPalgaDokBaas::kinnita() { return false; }
bool TdmPalgaDokBaas::tyhista() { return false; }
bool TdmPalgaDokBaas::postita(const TKontKandeInfo &) { return false; }
void TdmPalgaDokBaas::setKinnitatudField(bool) { }
void TdmPalgaDokBaas::reportFormulaError(const QString &, const QString &) { }
