#include "common/declarations/tsdaru.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/taxregisters.h"

TTsdAruDialogs &TsdAruDialogs()
{
    static TTsdAruDialogs dialogs;
    return dialogs;
}

TdmTsdAru::TdmTsdAru(TdmMainData &mainData)
    : trAru(&mainData.dbFirma)
    , IBSQL1(&trAru)
    , sqlOtsiIsik(&trAru)
    , quLisa1Kontod(&mainData.dbMainData, &mainData.TaxRegisters->trMaksud)
    , dm(mainData)
{
    using db::FieldType;
    tamINF1.addField(QStringLiteral("PART_ID"), FieldType::Integer);
    tamINF1.addField(QStringLiteral("EstRegkood"), FieldType::String, 20);
    tamINF1.addField(QStringLiteral("Nimi"), FieldType::String, 163);
    tamINF1.addField(QStringLiteral("VmValiKood"), FieldType::String, 10);
    tamINF1.addField(QStringLiteral("VmSumma"), FieldType::Float);
    tamINF1.addField(QStringLiteral("VmMaksustSumma"), FieldType::Float);
    tamINF1.addField(QStringLiteral("ValisRegkood"), FieldType::String, 50);
    tamINF1.addField(QStringLiteral("RiikKood"), FieldType::String, 10);
    tamINF1.addField(QStringLiteral("ValisAadress"), FieldType::String, 100);

    tamINF11.addField(QStringLiteral("PART_ID"), FieldType::Integer);
    tamINF11.addField(QStringLiteral("Regkood"), FieldType::String, 20);
    tamINF11.addField(QStringLiteral("Nimi"), FieldType::String, 163);
    tamINF11.addField(QStringLiteral("RiikKood"), FieldType::String, 10);
    tamINF11.addField(QStringLiteral("TuliKood"), FieldType::String, 10);
    tamINF11.addField(QStringLiteral("Kpv"), FieldType::Date);
    tamINF11.addField(QStringLiteral("OsalusDiv"), FieldType::Integer);
    tamINF11.addField(QStringLiteral("OsalusOmakap"), FieldType::Integer);
    tamINF11.addField(QStringLiteral("Summa"), FieldType::Float);
    tamINF11.addField(QStringLiteral("VrTasutudTm"), FieldType::Float);
    tamINF11.addField(QStringLiteral("VrMaksustKasum"), FieldType::Float);

    tamLisa1.addField(QStringLiteral("ALLKONTO_NR"), FieldType::Integer);
    tamLisa1.addField(QStringLiteral("Kood"), FieldType::String, 20);
    tamLisa1.addField(QStringLiteral("Nimi"), FieldType::String, 101);
    tamLisa1.addField(QStringLiteral("ValiKood"), FieldType::String, 10);
    for (const char *name :
        { "Summa", "OtMaar", "Smvm", "TvpVah", "KuumVah", "KuumSuur", "Sm", "Kp", "Tkvm", "Tk", "Ttk" })
        tamLisa1.addField(QString::fromLatin1(name), FieldType::Float);
    tamLisa1.addField(QStringLiteral("TuliKood"), FieldType::String, 10);
    tamLisa1.addField(QStringLiteral("MvtSumma"), FieldType::Float);
    tamLisa1.addField(QStringLiteral("Tm"), FieldType::Float);
    tamLisa1.addField(QStringLiteral("TuliKood2"), FieldType::String, 10);
    tamLisa1.addField(QStringLiteral("MvtSumma2"), FieldType::Float);
    tamLisa1.addField(QStringLiteral("RiikKood"), FieldType::String, 10);
    tamLisa1.addField(QStringLiteral("Tmvm"), FieldType::Float);
}

TdmTsdAru::~TdmTsdAru() = default;

bool TdmTsdAru::Calculate()
{
    return false;
}
QString TdmTsdAru::SaveToFile(const QString &)
{
    return QString();
}
bool TdmTsdAru::ChooseAnnexes()
{
    return false;
}
bool TdmTsdAru::CalcLisa4(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::CalcLisa5(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::CalcLisa6(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::CalcLisa7(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::CalcLisa7Tabel2(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::CalcInf1(const QDate &, const QDate &)
{
    return false;
}
bool TdmTsdAru::HasCellValues(int, int) const
{
    return false;
}
QString TdmTsdAru::ProposedFileName(const QString &) const
{
    return QString();
}
