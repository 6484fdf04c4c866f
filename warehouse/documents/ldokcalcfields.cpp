// The head's names of what its ids and codes point at, its payment date and
// state text, and the VAT rows' rate name and percent: calculated fields,
// worked out whenever a row is read or changed (the head's when read after
// its changes), never stored.

#include "common/journal/kannecache.h"
#include "common/masterdata/terms.h"
#include "common/masterdata/vatrates.h"
#include "platform/db/field.h"
#include "warehouse/documents/ldokdesktop.h"

#include <utility>

namespace warehouse
{

namespace
{

struct TCalcFieldDef {
    const char *name;
    db::FieldType type;
    int size;
};

// In the order the window lists them; the sizes hold the longest names the
// master data keeps.
const TCalcFieldDef headCalcFields[] = {
    { "MAKSE_KUUP", db::FieldType::Date, 0 },
    { "VAL_NIMI", db::FieldType::String, 60 },
    { "PART_KOOD", db::FieldType::String, 30 },
    { "PART_NIMI", db::FieldType::String, 250 },
    { "STATE_STR", db::FieldType::String, 30 },
    { "TARNE_AADRESS", db::FieldType::String, 250 },
    { "TARNE_TELEFON", db::FieldType::String, 100 },
    { "LEPING_NIMI", db::FieldType::String, 100 },
    { "PROJEKT_NIMI", db::FieldType::String, 100 },
    { "AGENT_NIMI", db::FieldType::String, 100 },
    { "AGENT_KOOD", db::FieldType::String, 30 },
    { "OBJKL_NIMI", db::FieldType::String, 100 },
    { "ISIK_NIMI", db::FieldType::String, 100 },
};

// The names are literals that need no text made for each look-up: the
// head's calculated fields are worked out at every change of the head.
int CalcIntOf(const db::DataSet &ds, const QString &name)
{
    const db::Field *f = ds.FindField(name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString CalcTextOf(const db::DataSet &ds, const QString &name)
{
    const db::Field *f = ds.FindField(name);
    return f ? f->AsString() : QString();
}

void SetCalc(db::DataSet &ds, const QString &name, const QVariant &value)
{
    if (db::Field *f = ds.FindField(name)) f->setValue(value);
}

} // namespace

void TdmLDokDesktop::BindCalcFields()
{
    for (const TCalcFieldDef &f : headCalcFields)
        quLDokHead.AddCalcField(QLatin1String(f.name), f.type, f.size);
    quLDokHead.OnCalcFields = [this](db::DataSet &ds) { quLDokHeadCalcFields(ds); };
    // The rows' totals set the head's fields many times over between two
    // reads of its names: they are worked out when read.
    quLDokHead.CalcFieldsWhenRead = true;

    FKMNimed.Name = QStringLiteral("FKMNimed");
    FKMNimed.addField(QStringLiteral("KM_ID"), db::FieldType::Integer);
    FKMNimed.addField(QStringLiteral("KM_NIMI"), db::FieldType::String, 115);
    quLDokKM.AddLookupField(QStringLiteral("KM_NIMI"), QStringLiteral("KM_ID"), FKMNimed,
        QStringLiteral("KM_ID"), QStringLiteral("KM_NIMI"));
    quLDokKM.AddCalcField(QStringLiteral("KM_MAAR"), db::FieldType::Float);
    quLDokKM.OnCalcFields = [this](db::DataSet &ds) { quLDokKMCalcFields(ds); };
    // The names are read again each time the VAT rows open, so that a rate
    // added meanwhile is named.
    ChainEvent(quLDokKM.BeforeOpen, [this](db::DataSet &) { FillKMNimed(); });
}

void TdmLDokDesktop::FillKMNimed()
{
    if (FKMNimed.Active())
        FKMNimed.EmptyTable();
    else
        FKMNimed.CreateDataSet();
    if (!LaduData.Vat || !LaduData.Vat->VatRates) return;
    db::Field *id = FKMNimed.FieldByName(QStringLiteral("KM_ID"));
    db::Field *nimi = FKMNimed.FieldByName(QStringLiteral("KM_NIMI"));
    for (const TKMInfo *rate : *LaduData.Vat->VatRates) {
        if (!rate) continue;
        FKMNimed.Append();
        id->setAsInteger(rate->KM_ID);
        nimi->setAsString(
            rate->RIIGI_KOOD.isEmpty() ? rate->NIMI : rate->NIMI + QStringLiteral(" - ") + rate->RIIGI_KOOD);
        FKMNimed.Post();
    }
}

void TdmLDokDesktop::quLDokHeadCalcFields(db::DataSet &ds)
{
    // The due date: a date of its own, else the payment term's days after
    // the document date.
    if (const db::Field *tahtaeg = ds.FindField(QStringLiteral("MAKSETAHTAEG"));
        tahtaeg && !tahtaeg->IsNull()) {
        SetCalc(ds, QStringLiteral("MAKSE_KUUP"), tahtaeg->AsDate());
    } else if (const db::Field *kuup = ds.FindField(QStringLiteral("DOK_KUUP")); kuup && !kuup->IsNull()) {
        const int termId = CalcIntOf(ds, QStringLiteral("MAKSE_T_ID"));
        const int days = termId != 0 && LaduData.Terms ? LaduData.Terms->GetPaymentTermDueDays(termId) : 0;
        SetCalc(ds, QStringLiteral("MAKSE_KUUP"), kuup->AsDate().addDays(days));
    }

    SetCalc(ds, QStringLiteral("VAL_NIMI"), GetValNimi(CalcTextOf(ds, QStringLiteral("VAL_KOOD")).trimmed()));

    const int partId = CalcIntOf(ds, QStringLiteral("PART_ID"));
    const auto partner = partId >= 1 ? GetPartnerData(partId) : nullptr;
    if (partner) {
        SetCalc(ds, QStringLiteral("PART_NIMI"), partner->Name);
        SetCalc(ds, QStringLiteral("PART_KOOD"), partner->Values.code);
    }

    const int agentId = CalcIntOf(ds, QStringLiteral("AGENT_ID"));
    if (const auto agent = agentId > 0 ? GetAgentData(agentId) : nullptr) {
        SetCalc(ds, QStringLiteral("AGENT_NIMI"), agent->Name);
        SetCalc(ds, QStringLiteral("AGENT_KOOD"), agent->Kood);
    }

    // Where the goods go: the partner's place, else the partner itself.
    const int kohtId = CalcIntOf(ds, QStringLiteral("PART_KOHT_ID"));
    if (const auto koht = kohtId >= 1 ? GetPartKohtData(kohtId) : nullptr) {
        SetCalc(ds, QStringLiteral("TARNE_TELEFON"), koht->Tel);
        SetCalc(ds, QStringLiteral("TARNE_AADRESS"), koht->Aadress.isEmpty() ? koht->Name : koht->Aadress);
    } else if (partner) {
        SetCalc(ds, QStringLiteral("TARNE_TELEFON"), partner->Values.phone);
        SetCalc(ds, QStringLiteral("TARNE_AADRESS"), partner->Values.address);
    }

    if (const int lepingId = CalcIntOf(ds, QStringLiteral("LEPING_ID")); lepingId >= 1)
        SetCalc(ds, QStringLiteral("LEPING_NIMI"), GetLepingNimi(lepingId));
    if (const int projektId = CalcIntOf(ds, QStringLiteral("PROJEKT_ID")); projektId >= 1)
        SetCalc(ds, QStringLiteral("PROJEKT_NIMI"), GetProjektNimi(projektId));
    if (const QString objKl = CalcTextOf(ds, QStringLiteral("OBJKL_KOOD")).trimmed(); !objKl.isEmpty())
        SetCalc(ds, QStringLiteral("OBJKL_NIMI"), GetObjKlassNimi(objKl));
    if (const int isikId = CalcIntOf(ds, QStringLiteral("ISIK_ID")); isikId >= 1) {
        if (const auto isik = GetKontaktIsikData(isikId))
            SetCalc(ds, QStringLiteral("ISIK_NIMI"), isik->Name);
    }

    SetCalc(ds, QStringLiteral("STATE_STR"), GetStateText(CalcIntOf(ds, QStringLiteral("STATE"))));
}

void TdmLDokDesktop::quLDokKMCalcFields(db::DataSet &ds)
{
    const db::Field *km = ds.FindField(QStringLiteral("KM_ID"));
    const double maar
        = km && !km->IsNull() && LaduData.Vat ? LaduData.Vat->GetVatRatePercent(km->AsInteger()) : 0;
    SetCalc(ds, QStringLiteral("KM_MAAR"), maar);
}

} // namespace warehouse
