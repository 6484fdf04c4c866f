// The source document as the entry module sees it: the facts a posting asks
// of the document behind it, the typed reads of its named variables, and the
// hooks through which document modules take part in posting. The base module
// stands for an entry without a document: it answers from the variables the
// source hands over through GetContVar, or with neutral values.

#include "common/journal/kanne.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"

namespace
{

// The subledger option seen from the other side: a credit note turns our
// debt into our payment and a debt to us into a receipt, and back.
int InvertedResOpt(int resOpt)
{
    switch (resOpt) {
    case 1:
        return 3;
    case 2:
        return 4;
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return resOpt;
    }
}

} // namespace

// --- the typed reads of named document variables

namespace
{

// Asks the source for a variable of that name and type; one the source does
// not fill is unknown to it.
template <class Read> auto ReadDokVar(TdmKanne &k, const QString &name, qint32 type, Read read)
{
    ContInpVar var(name, type);
    k.GetContVar(&var);
    if (!var.HasValue())
        throw EAppError(QStringLiteral("Viga reskontrakandes: tundmatu muutuja: ") + name
            + QStringLiteral(" klassis: ") + QString::fromLatin1(k.metaObject()->className()));
    return read(var);
}

} // namespace

rtl::TDateTime TdmKanne::GetDokVarDate(const QString &name)
{
    return ReadDokVar(*this, name, vtDate, [](const ContInpVar &v) { return v.AsDateTime(); });
}

double TdmKanne::GetDokVarFloat(const QString &name)
{
    return ReadDokVar(*this, name, vtFloat, [](const ContInpVar &v) { return v.AsFloat(); });
}

QString TdmKanne::GetDokVarStr(const QString &name)
{
    return ReadDokVar(*this, name, vtText, [](const ContInpVar &v) { return v.AsString(); });
}

qint32 TdmKanne::GetDokVarInt(const QString &name)
{
    return ReadDokVar(*this, name, vtInt, [](const ContInpVar &v) { return v.AsInt(); });
}

// --- the record and its slots

void TdmKanne::LoadAlusDokAndmed()
{
    TAlusDokAndmed a;
    a.DokKuup = GetDokKuup();
    a.MakseAeg = GetMakseAeg();
    a.DokSumma = GetDokSumma();
    a.DokKokkuSumma = GetDokKokkuSumma();
    a.DokKlass = GetDokKlass();
    a.DokID = GetDokID();
    a.Int1 = GetAlusDokInt1();
    a.ValKood = GetValKood();
    a.ResOpt = GetResOpt(1);
    a.Int2 = GetAlusDokInt2();
    a.DokNr = GetDokNr();
    a.DokTegNimi = GetDokTegNimi();
    a.Selgitus = GetSelgitus();
    a.Viitenumber = GetViitenumber();
    a.Float1 = GetAlusDokFloat();
    a.Flag1 = GetAlusDokFlag();
    a.PartID = GetPartID();
    a.Int3 = GetLepingID();
    a.Int4 = GetMakseTID();
    a.ResVID = GetResVID();
    a.ResLaekID = GetResLaekID();
    a.KreeditArve = a.DokSumma < 0;
    if (a.KreeditArve) {
        a.DokSumma = -a.DokSumma;
        a.DokKokkuSumma = -a.DokKokkuSumma;
    }
    a.MakseDok = a.DokKlass == 2 && (a.ResOpt == 3 || a.ResOpt == 4);
    AlusDok = a;
}

rtl::TDateTime TdmKanne::GetDokKuup()
{
    return GetDokVarDate(QStringLiteral("DOK_KUUP"));
}
rtl::TDateTime TdmKanne::GetMakseAeg()
{
    return GetDokVarDate(QStringLiteral("MAKSE_AEG"));
}
double TdmKanne::GetDokSumma()
{
    return GetDokVarFloat(QStringLiteral("DOK_SUMMA"));
}
double TdmKanne::GetDokKokkuSumma()
{
    return GetDokVarFloat(QStringLiteral("DOK_KOKKU_SUMMA"));
}
int TdmKanne::GetDokKlass()
{
    return 0;
}
int TdmKanne::GetDokID()
{
    return 0;
}
int TdmKanne::GetAlusDokInt1()
{
    return 0;
}
QString TdmKanne::GetValKood()
{
    return GetDokVarStr(QStringLiteral("VAL_KOOD"));
}

int TdmKanne::GetResOpt(int invert)
{
    if (quTehLiikLugeja.sqlText().isEmpty())
        quTehLiikLugeja.setSQL(
            QStringLiteral("select KONT_ID, KONT_OMA, DOK_TYYP_KOOD, RES_OPT from TEH_LIIK "
                           "where TEH_LIIK_KOOD = :TEH_LIIK_KOOD"));
    const QString kood = GetTehLiikKood();
    int resOpt = 0;
    {
        db::TransactionScope scope(trTehLiikLugeja, db::TransactionScope::Join);
        quTehLiikLugeja.Close();
        quTehLiikLugeja.ParamByName(QStringLiteral("TEH_LIIK_KOOD")).setValue(kood);
        quTehLiikLugeja.Open();
        const bool found = !quTehLiikLugeja.IsEmpty();
        if (found) resOpt = quTehLiikLugeja.FieldByName(QStringLiteral("RES_OPT"))->AsInteger();
        quTehLiikLugeja.Close();
        if (!found) throw EAppError(_(QStringLiteral("Ei leia tehinguliiki:")) + QLatin1Char(' ') + kood);
    }
    if (invert && resOpt != 0 && GetDokSumma() < 0) resOpt = InvertedResOpt(resOpt);
    return resOpt;
}

int TdmKanne::GetAlusDokInt2()
{
    return 0;
}
QString TdmKanne::GetDokNr()
{
    return QString();
}
int TdmKanne::OwnDokNr(const QString &)
{
    return 0;
}
QString TdmKanne::GetDokTegNimi()
{
    return QString();
}
QString TdmKanne::GetSelgitus()
{
    return GetDokVarStr(QStringLiteral("SELGITUS"));
}
QString TdmKanne::GetViitenumber()
{
    return GetDokVarStr(QStringLiteral("VIITENUMBER"));
}
double TdmKanne::GetAlusDokFloat()
{
    return 0;
}
bool TdmKanne::GetAlusDokFlag()
{
    return false;
}
int TdmKanne::GetPartID()
{
    return GetDokVarInt(QStringLiteral("PART_ID"));
}
int TdmKanne::GetLepingID()
{
    return 0;
}
int TdmKanne::GetMakseTID()
{
    return 0;
}
int TdmKanne::GetResVID()
{
    return GetDokVarInt(QStringLiteral("RES_V_ID"));
}
int TdmKanne::GetResLaekID()
{
    return GetDokVarInt(QStringLiteral("RES_LAEK_ID"));
}
QString TdmKanne::GetTehLiikKood()
{
    return QString();
}
void TdmKanne::SetDokResIDs(int, int)
{
}

// --- the base document

db::Field *TdmKanne::GetAlusDokIdField()
{
    return nullptr;
}
db::Field *TdmKanne::GetAlusDokKlassField()
{
    return nullptr;
}

bool TdmKanne::OpenAlusDokAndmed()
{
    const db::Field *idField = GetAlusDokIdField();
    const db::Field *klassField = GetAlusDokKlassField();
    if (!idField || !klassField || idField->IsNull() || klassField->IsNull()) return false;
    const int id = idField->AsInteger();
    const int klass = klassField->AsInteger();
    quAlusdokAndmed.Close();
    // The id is an integer read from the field, so it goes into the text as
    // digits only.
    if (klass == 1)
        quAlusdokAndmed.setSQL(
            QStringLiteral("SELECT * FROM R_DOK WHERE R_DOK_HEAD_ID = ") + QString::number(id));
    else if (klass == 2)
        quAlusdokAndmed.setSQL(
            QStringLiteral("SELECT * FROM L_DOK_HEAD  WHERE L_DOK_HEAD_ID = ") + QString::number(id));
    AlusDokId = id;
    AlusDokKlass = klass;
    quAlusdokAndmed.Open();
    return true;
}

// --- hooks of document modules; a plain entry has no document behind it

void TdmKanne::AfterPost(int, int)
{
}
void TdmKanne::ShowArtTeade(const QString &, const QString &)
{
}
bool TdmKanne::GetSpecialPrice(const QString &, int, rtl::TDateTime, const QString &, double &)
{
    return false;
}

void TdmKanne::ShowStockCountNotice(const QString &, const QString &)
{
}
bool TdmKanne::UsesGroupSums(TContVarGroup *)
{
    return false;
}
bool TdmKanne::UsesGroupSums(const QStringList &, const QString &)
{
    return false;
}
void TdmKanne::AttachUpdateObjects()
{
}
void TdmKanne::DetachUpdateObjects()
{
}
int TdmKanne::EditDok()
{
    return 0;
}
void TdmKanne::PostDok()
{
}
void TdmKanne::CancelDok()
{
}
void TdmKanne::CheckPeriodLock()
{
}
