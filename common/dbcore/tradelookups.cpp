#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"

#include "common/dbcore/tradelookups.h"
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
    dm.TradeLookups->quIntraStatTehLiik.Name = QStringLiteral("quIntraStatTehLiik");
    dm.TradeLookups->quIntraStatTehLiik.setSQL(QStringLiteral(
        "SELECT ISTAT_TEH_LIIK_KOOD, ISTAT_TEH_LIIK_NIMI, ISTAT_TEH_LIIK_SELGITUS FROM ISTAT_TEH_LIIK\n"
        "ORDER BY ISTAT_TEH_LIIK_KOOD"));
    dm.TradeLookups->quIncoterms.Name = QStringLiteral("quIncoterms");
    dm.TradeLookups->quIncoterms.setSQL(QStringLiteral(
        "SELECT INCOTERM_KOOD, INCOTERM_NIMI, INCOTERM_NIMI_2, INCOTERM_KOHT, ALATES_AASTA, KUNI_AASTA\n"
        "FROM INCOTERMS ORDER BY INCOTERM_KOOD"));
    dm.TradeLookups->quTranspordiLiigid.Name = QStringLiteral("quTranspordiLiigid");
    dm.TradeLookups->quTranspordiLiigid.setSQL(QStringLiteral(
        "SELECT TRANSP_LIIK_ID, TRANSP_LIIK_NIMI FROM TRANSPORDI_LIIK ORDER BY TRANSP_LIIK_ID"));
    dm.TradeLookups->quArtKnYhikud.Name = QStringLiteral("quArtKnYhikud");
    dm.TradeLookups->quArtKnYhikud.setSQL(QStringLiteral(
        "SELECT KN_YHIK_KOOD, KN_MOOTYHIK, KN_YHIK_SELGITUS FROM ART_KN_YHIKUD ORDER BY KN_YHIK_KOOD"));
    dm.TradeLookups->quSeotuseLiigid.Name = QStringLiteral("quSeotuseLiigid");
    dm.TradeLookups->quSeotuseLiigid.setSQL(
        QStringLiteral("SELECT SEOTUSELIIK_ID, SEOTUSELIIK_NIMI FROM SEOTUSELIIGID ORDER BY SEOTUSELIIK_ID"));
    for (db::Query *lookup : { &dm.TradeLookups->quIntraStatTehLiik, &dm.TradeLookups->quIncoterms,
             &dm.TradeLookups->quTranspordiLiigid, &dm.TradeLookups->quArtKnYhikud,
             &dm.TradeLookups->quSeotuseLiigid })
        lookup->ReadOnly = true;
}

bool TTradeLookupsModule::FindIntrastatKind(const QString &code)
{
    return FindCode(quIntraStatTehLiik, QStringLiteral("ISTAT_TEH_LIIK_KOOD"), code);
}

QString TTradeLookupsModule::GetIntrastatKindName(const QString &code)
{
    return ColumnIf(FindIntrastatKind(code), quIntraStatTehLiik, QStringLiteral("ISTAT_TEH_LIIK_NIMI"));
}

bool TTradeLookupsModule::FindIncoterm(const QString &code)
{
    return FindCode(quIncoterms, QStringLiteral("INCOTERM_KOOD"), code);
}

QString TTradeLookupsModule::GetIncotermName(const QString &code, int secondLanguage)
{
    if (!FindIncoterm(code)) return QString();
    if (secondLanguage > 0) {
        const QString second = quIncoterms.FieldByName(QStringLiteral("INCOTERM_NIMI_2"))->AsString();
        if (!second.isEmpty()) return second;
    }
    return quIncoterms.FieldByName(QStringLiteral("INCOTERM_NIMI"))->AsString();
}

QString TTradeLookupsModule::GetIncotermPlace(const QString &code)
{
    return ColumnIf(FindIncoterm(code), quIncoterms, QStringLiteral("INCOTERM_KOHT"));
}

bool TTradeLookupsModule::FindTransportKind(int id)
{
    if (id == 0) return false;
    return FindKey(quTranspordiLiigid, QStringLiteral("TRANSP_LIIK_ID"), id);
}

QString TTradeLookupsModule::GetTransportKindName(int id)
{
    return ColumnIf(FindTransportKind(id), quTranspordiLiigid, QStringLiteral("TRANSP_LIIK_NIMI"));
}

bool TTradeLookupsModule::FindCnUnit(const QString &code)
{
    return FindCode(quArtKnYhikud, QStringLiteral("KN_YHIK_KOOD"), code);
}

QString TTradeLookupsModule::GetCnUnitName(const QString &code)
{
    return ColumnIf(FindCnUnit(code), quArtKnYhikud, QStringLiteral("KN_MOOTYHIK"));
}

QString TTradeLookupsModule::GetRelationKindName(int id)
{
    // Unlike the transport kinds, id 0 is looked up like any other.
    return ColumnIf(FindKey(quSeotuseLiigid, QStringLiteral("SEOTUSELIIK_ID"), id), quSeotuseLiigid,
        QStringLiteral("SEOTUSELIIK_NIMI"));
}
