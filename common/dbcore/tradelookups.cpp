#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"

namespace
{

// Positions the lookup on the key: the current row when it already holds it,
// else the row found; a failed search leaves the dataset where it was.
bool FindKey(db::Query &lookup, const QString &keyField, const QVariant &key)
{
    if (!lookup.Active()) lookup.Open();
    if (!lookup.IsEmpty()) {
        const db::Field *field = lookup.FieldByName(keyField);
        if (!field->IsNull() && db::compareValues(field->Value(), key) == 0
            && field->Value().toString() == key.toString())
            return true;
    }
    return lookup.Locate(keyField, key);
}

bool FindCode(db::Query &lookup, const QString &keyField, const QString &code)
{
    if (code.trimmed().isEmpty()) return false;
    return FindKey(lookup, keyField, code);
}

QString ColumnIf(bool found, db::Query &lookup, const QString &column)
{
    return found ? lookup.FieldByName(column)->AsString() : QString();
}

} // namespace

void SetupTradeLookupDatasets(TdmMainData &dm)
{
    dm.quIntraStatTehLiik.Name = QStringLiteral("quIntraStatTehLiik");
    dm.quIntraStatTehLiik.setSQL(QStringLiteral(
        "SELECT ISTAT_TEH_LIIK_KOOD, ISTAT_TEH_LIIK_NIMI, ISTAT_TEH_LIIK_SELGITUS FROM ISTAT_TEH_LIIK\n"
        "ORDER BY ISTAT_TEH_LIIK_KOOD"));
    dm.quIncoterms.Name = QStringLiteral("quIncoterms");
    dm.quIncoterms.setSQL(QStringLiteral(
        "SELECT INCOTERM_KOOD, INCOTERM_NIMI, INCOTERM_NIMI_2, INCOTERM_KOHT, ALATES_AASTA, KUNI_AASTA\n"
        "FROM INCOTERMS ORDER BY INCOTERM_KOOD"));
    dm.quTranspordiLiigid.Name = QStringLiteral("quTranspordiLiigid");
    dm.quTranspordiLiigid.setSQL(QStringLiteral(
        "SELECT TRANSP_LIIK_ID, TRANSP_LIIK_NIMI FROM TRANSPORDI_LIIK ORDER BY TRANSP_LIIK_ID"));
    dm.quArtKnYhikud.Name = QStringLiteral("quArtKnYhikud");
    dm.quArtKnYhikud.setSQL(QStringLiteral(
        "SELECT KN_YHIK_KOOD, KN_MOOTYHIK, KN_YHIK_SELGITUS FROM ART_KN_YHIKUD ORDER BY KN_YHIK_KOOD"));
    dm.quSeotuseLiigid.Name = QStringLiteral("quSeotuseLiigid");
    dm.quSeotuseLiigid.setSQL(
        QStringLiteral("SELECT SEOTUSELIIK_ID, SEOTUSELIIK_NIMI FROM SEOTUSELIIGID ORDER BY SEOTUSELIIK_ID"));
    for (db::Query *lookup : { &dm.quIntraStatTehLiik, &dm.quIncoterms, &dm.quTranspordiLiigid,
             &dm.quArtKnYhikud, &dm.quSeotuseLiigid })
        lookup->ReadOnly = true;
}

bool TdmMainData::FindIntrastatKind(const QString &code)
{
    return FindCode(quIntraStatTehLiik, QStringLiteral("ISTAT_TEH_LIIK_KOOD"), code);
}

QString TdmMainData::GetIntrastatKindName(const QString &code)
{
    return ColumnIf(FindIntrastatKind(code), quIntraStatTehLiik, QStringLiteral("ISTAT_TEH_LIIK_NIMI"));
}

bool TdmMainData::FindIncoterm(const QString &code)
{
    return FindCode(quIncoterms, QStringLiteral("INCOTERM_KOOD"), code);
}

QString TdmMainData::GetIncotermName(const QString &code, int secondLanguage)
{
    if (!FindIncoterm(code)) return QString();
    if (secondLanguage > 0) {
        const QString second = quIncoterms.FieldByName(QStringLiteral("INCOTERM_NIMI_2"))->AsString();
        if (!second.isEmpty()) return second;
    }
    return quIncoterms.FieldByName(QStringLiteral("INCOTERM_NIMI"))->AsString();
}

QString TdmMainData::GetIncotermPlace(const QString &code)
{
    return ColumnIf(FindIncoterm(code), quIncoterms, QStringLiteral("INCOTERM_KOHT"));
}

bool TdmMainData::FindTransportKind(int id)
{
    if (id == 0) return false;
    return FindKey(quTranspordiLiigid, QStringLiteral("TRANSP_LIIK_ID"), id);
}

QString TdmMainData::GetTransportKindName(int id)
{
    return ColumnIf(FindTransportKind(id), quTranspordiLiigid, QStringLiteral("TRANSP_LIIK_NIMI"));
}

bool TdmMainData::FindCnUnit(const QString &code)
{
    return FindCode(quArtKnYhikud, QStringLiteral("KN_YHIK_KOOD"), code);
}

QString TdmMainData::GetCnUnitName(const QString &code)
{
    return ColumnIf(FindCnUnit(code), quArtKnYhikud, QStringLiteral("KN_MOOTYHIK"));
}

QString TdmMainData::GetRelationKindName(int id)
{
    // Unlike the transport kinds, id 0 is looked up like any other.
    return ColumnIf(FindKey(quSeotuseLiigid, QStringLiteral("SEOTUSELIIK_ID"), id), quSeotuseLiigid,
        QStringLiteral("SEOTUSELIIK_NIMI"));
}
