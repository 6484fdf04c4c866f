#include "payroll/paycalc/palgaarvestkaart.h"

#include "common/dbcore/maindata.h"
#include "payroll/paydata/toopalkfirma.h"

TdmPalgaArvestKaart::TdmPalgaArvestKaart(TdmTooPalkFirma &palkFirma, QObject *owner)
    : TdmPalgaDokBaas(palkFirma, owner)
{
    DokLiik = 10;
    KandeParitolu = 51;
}

TdmPalgaArvestKaart::~TdmPalgaArvestKaart() = default;

db::DataSet *TdmPalgaArvestKaart::GetMainDataSet() { return &quPalgaAkHead; }
bool TdmPalgaArvestKaart::Open(bool, const QVariant &) { return false; }
bool TdmPalgaArvestKaart::BeginChange() { return false; }
bool TdmPalgaArvestKaart::Save() { return false; }
bool TdmPalgaArvestKaart::Cancel() { return false; }
bool TdmPalgaArvestKaart::Delete(bool) { return false; }
bool TdmPalgaArvestKaart::SetKinnitatud(bool kinnita) { return TdmPalgaDokBaas::SetKinnitatud(kinnita); }
db::DataSet *TdmPalgaArvestKaart::GetVarDataSet(const QString &, QString *) { return nullptr; }
QString TdmPalgaArvestKaart::GetValKood() { return m_valKood; }
QDate TdmPalgaArvestKaart::GetKuupaev(const QString &) { return {}; }
QDate TdmPalgaArvestKaart::GetIsikuKuupaev(const QString &) { return {}; }
double TdmPalgaArvestKaart::GetVariable(const QString &name, bool &found)
{
    return TdmPalgaDokBaas::GetVariable(name, found);
}
double TdmPalgaArvestKaart::GetFunctionValue(const QString &name, const double *args, int count, bool &found)
{
    return TdmPalgaDokBaas::GetFunctionValue(name, args, count, found);
}
QString TdmPalgaArvestKaart::GetDokNimetus() { return {}; }
bool TdmPalgaArvestKaart::Arvuta() { return false; }
void TdmPalgaArvestKaart::ArvutaKokku() { }
bool TdmPalgaArvestKaart::LisaRida(const QString &, const QString &, bool, int, bool, const QString &,
    const QString &, double)
{
    return false;
}
bool TdmPalgaArvestKaart::SetPerLoppEri(const QDate &) { return false; }
bool TdmPalgaArvestKaart::OnPerioodKinnitatud() { return false; }
double TdmPalgaArvestKaart::GetKeskmTasuAlustasud() { return 0; }
bool TdmPalgaArvestKaart::OpenTehtudTooYhikud(const QString &, bool) { return false; }
QDate TdmPalgaArvestKaart::PerAlgus() { return {}; }
QDate TdmPalgaArvestKaart::PerLopp() { return {}; }
void TdmPalgaArvestKaart::quPalgaAkHeadBeforeEdit() { }
void TdmPalgaArvestKaart::PostMasterBeforeDetailChange() { }
void TdmPalgaArvestKaart::quPalgaAkReadBeforeEdit() { }
void TdmPalgaArvestKaart::quPalgaAkHeadBeforePost() { }
void TdmPalgaArvestKaart::quPalgaAkHeadNewRecord() { }
void TdmPalgaArvestKaart::quPalgaAkHeadAfterPost() { }
void TdmPalgaArvestKaart::quPalgaAkHeadCalcFields() { }
void TdmPalgaArvestKaart::quPalgaAkHeadI_K_IDChange() { }
void TdmPalgaArvestKaart::quPalgaAkReadNewRecord() { }
void TdmPalgaArvestKaart::quPalgaAkReadBeforePost() { }
void TdmPalgaArvestKaart::quPalgaAkReadTOOTASU_LIIGID_KOODChange() { }
