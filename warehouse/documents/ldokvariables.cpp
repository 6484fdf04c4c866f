// The warehouse document as the entry engine sees it: its values by name
// (head, current row, the row's article, current VAT group), the walks of
// its rows and VAT groups, the sum variables over the row totals and the VAT
// rows, and which row columns the head's totals depend on.
//
// The row totals (ReaSummad, KMGrupid) are kept by CalcReaSummad; this file
// only publishes them, so a formula never sees sums another pass computed.

#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/terms.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scopeguard.h"
#include "warehouse/documents/ldokdesktop.h"

#include <QDate>

#include <initializer_list>
#include <utility>

namespace warehouse
{

namespace
{

// The names are compared as they come: a name in another case or with a
// blank is another name and matches nothing.
bool OneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name == QLatin1String(n)) return true;
    return false;
}

// A null answer covers three cases: a closed dataset, one without rows, and a column the query
// does not have. Callers take it as "no value", so a caller that needs to tell a missing column
// from an empty document cannot use this.
const db::Field *CurrentField(const db::DataSet &ds, const QString &column)
{
    if (!ds.Active() || ds.IsEmpty()) return nullptr;
    return ds.FindField(column);
}

// A null date becomes day zero here and is still a value. That differs from leaving the variable
// unset, which the callers do only when CurrentField found no field.
rtl::TDateTime DateOf(const db::Field &f)
{
    return f.IsNull() ? rtl::TDateTime(0) : rtl::toDateTime(f.AsDateTime());
}

} // namespace

void TdmLDokDesktop::BindVariableEvents()
{
    // The handler recomputes from whichever dataset KMDataSet points to, not from the one that
    // fired. quLDokKM is watched for opening, posting and deleting, quKMStatic for opening only,
    // so its totals stay as they were when it was opened.
    const auto totals = [this](db::DataSet &ds) { ArvutaKMReadKokku(ds); };
    ChainEvent(quLDokKM.AfterOpen, totals);
    ChainEvent(quLDokKM.AfterPost, totals);
    ChainEvent(quLDokKM.AfterDelete, totals);
    ChainEvent(quKMStatic.AfterOpen, totals);
}

// --- values by name

void TdmLDokDesktop::GetContVar(TContInpVar *var)
{
    // The first lookup that recognises the name ends the search, even if it had no value to set. A
    // true answer from these methods therefore means "this name is mine", and an unset variable is
    // a valid outcome. A name that none of the four knows leaves the variable as it came.
    if (!var) return;
    const QString &name = var->GetName();
    if (GetHeadVar(var, name)) return;
    if (GetRowVar(var, name)) return;
    if (GetArtVar(var, name)) return;
    GetKMVar(var, name);
}

bool TdmLDokDesktop::GetHeadVar(TContInpVar *var, const QString &name)
{
    const db::Field *f = CurrentField(quLDokHead, name);
    const auto headField
        = [this](const char *column) { return CurrentField(quLDokHead, QLatin1String(column)); };

    // These ids go through AsInteger even when the field is null. The next group is tested for
    // null first, so there an empty field leaves the variable unset. Put a new id in the group
    // whose treatment of null the formulas should see.
    if (OneOf(name,
            { "DOK_NR", "DOK_SEERIA", "RES_OPT", "RES_V_ID", "RES_LAEK_ID", "PART_ID", "LAHTE_LADU",
                "SIHT_LADU", "TARNE_T_ID", "PANK_ID", "AGENT_ID" })) {
        if (f) var->SetInt(f->AsInteger());
        return true;
    }
    if (OneOf(name, { "LEPING_ID", "PROJEKT_ID", "PART_KOHT_ID" })) {
        if (f && !f->IsNull()) var->SetInt(f->AsInteger());
        return true;
    }
    // DateOf turns a null date into day zero, so with a current head record these names end up
    // set.
    if (OneOf(name, { "DOK_KUUP", "DOK_KUUP_2", "DOK_KUUP_3", "ETTEMAKS_LAEKUNUD_KUUP" })) {
        if (f) var->SetDateTime(DateOf(*f));
        return true;
    }
    if (OneOf(name,
            { "SELGITUS", "VIITENUMBER", "OSTU_VIIDE", "OBJKL_KOOD", "LEPING_NIMI", "PROJEKT_NIMI",
                "AGENT_NIMI" })) {
        if (f) var->SetText(f->AsString());
        return true;
    }
    // Codes and document names are trimmed so that padding from the database does not spoil
    // comparisons; the free texts in the list before this one keep their blanks.
    if (OneOf(name, { "VAL_KOOD", "DOK_TEG_NR", "DOK_TEG_NIMI" })) {
        if (f) var->SetText(f->AsString().trimmed());
        return true;
    }
    if (OneOf(name,
            { "KAUBA_SOETUS", "SOODUSTUS", "KAUBAD_KOKKU", "SOETUSE_LISAKULUD", "MUUD_LISAKULUD",
                "KOKKU_KM_TA", "KAIBEMAKS", "YMARDUS", "KOIK_KOKKU", "KAUBAD_KOKKU_VAL",
                "SOETUSE_LISAKULUD_VAL", "MUUD_LISAKULUD_VAL", "KOKKU_KM_TA_VAL", "KAIBEMAKS_VAL",
                "YMARDUS_VAL", "KOIK_KOKKU_VAL", "ETTEMAKSU_PROTSENT", "ETTEMAKS_VAL", "ETTEMAKS",
                "ETTEMAKS_LAEKUNUD_VAL", "ETTEMAKS_LAEKUNUD", "ETTEMAKS_LAEKUNUD_KMTA_VAL",
                "ETTEMAKS_LAEKUNUD_KMTA", "KLIENT_MAKSIS_VAL", "KLIENDILE_TAGASI_VAL", "KOKKU_KM_MAKSUST_VAL",
                "KOKKU_KM_MAKSUST", "KOKKU_KM_MAKSUST_KAIBEMAKS_VAL", "KOKKU_KM_MAKSUST_KAIBEMAKS",
                "KOKKU_KMGA_VAL", "KOKKU_KMGA", "DOK_TASUMISELE_KUULUB_VAL", "DOK_TASUMISELE_KUULUB",
                "YLD_KULUD_VAL", "YLD_KULUD" })) {
        if (f) var->SetFloat(f->AsFloat());
        return true;
    }

    // The subledger's debt or receipt of the document is its whole total,
    // in the document's currency.
    if (OneOf(name, { "DOK_SUMMA", "DOK_KOKKU_SUMMA" })) {
        // Unlike the plain columns, these two names get 0 when there is no head record or no such
        // column, so the variable is set in either case.
        const db::Field *total = headField("KOIK_KOKKU_VAL");
        var->SetFloat(total ? total->AsFloat() : 0);
        return true;
    }
    if (name == QLatin1String("MAKSE_KUUP") || name == QLatin1String("MAKSE_AEG")) {
        // A filled MAKSETAHTAEG wins. Otherwise the due date is counted from the document date:
        // DOK_KUUP of 1 March with a payment term of 14 days gives 15 March.
        const db::Field *tahtaeg = headField("MAKSETAHTAEG");
        const db::Field *kuup = headField("DOK_KUUP");
        if (tahtaeg && !tahtaeg->IsNull()) {
            var->SetDateTime(DateOf(*tahtaeg));
        } else if (kuup) {
            const db::Field *term = headField("MAKSE_T_ID");
            // A missing column, a null term or an unloaded term list all count as 0 days, which
            // makes the due date the document date itself.
            const int days = term && !term->IsNull() && LaduData.Terms
                ? LaduData.Terms->GetPaymentTermDueDays(term->AsInteger())
                : 0;
            var->SetDateTime(DateOf(*kuup) + days);
        }
        return true;
    }
    // The rate runs from the document's currency to the one in PVAL_KOOD on the document's date.
    // Equal codes give 1 without asking the rate table, so a document in its base currency needs
    // no rate on file. Both codes are trimmed first, or padding would make equal codes differ.
    if (name == QLatin1String("VAL_KOOD.KURSS")) {
        const db::Field *val = headField("VAL_KOOD");
        if (!val) return true;
        const QString valKood = val->AsString().trimmed();
        const db::Field *pval = headField("PVAL_KOOD");
        const QString pvalKood = pval ? pval->AsString().trimmed() : QString();
        double kurss = 1;
        if (valKood != pvalKood) {
            const db::Field *kuup = headField("DOK_KUUP");
            // Only EAppError is read as a missing rate; another kind of exception passes on to the
            // caller.
            try {
                kurss = Main.Rates->GetCrossRate(
                    Main.CompanyCode, valKood, kuup ? kuup->AsDate() : QDate(), pvalKood);
            } catch (const EAppError &) {
                // A currency without a rate on the day is a rate not found.
                kurss = 0;
            }
        }
        // A rate that was not found, or is not positive, is handed over as the integer 0, while a
        // usable rate is a float.
        if (kurss > 0)
            var->SetFloat(kurss);
        else
            var->SetInt(0);
        return true;
    }
    if (name == QLatin1String("VAL_KOOD.YMARDUSTAPSUS")) {
        if (const db::Field *val = headField("VAL_KOOD"))
            var->SetFloat(Main.GetRoundingPrecision(val->AsString().trimmed()));
        return true;
    }
    if (OneOf(name, { "TARNE_T_ID.MTAMVV", "TARNE_T_ID.KSEOM", "TARNE_T_ID.KPKKMS" })) {
        const db::Field *term = headField("TARNE_T_ID");
        if (!term) return true;
        // A null or zero delivery term, or an unloaded term list, gives the flag 0. With the head
        // column present the variable is set to either 0 or 1.
        const int id = term->IsNull() ? 0 : term->AsInteger();
        bool on = false;
        if (id != 0 && LaduData.Terms) {
            // The last branch answers for KPKKMS only because the list above admits just three
            // names. A fourth name added there needs its own branch here, or it would be answered
            // with the KPKKMS flag.
            if (name.endsWith(QLatin1String("MTAMVV")))
                on = LaduData.Terms->GetDeliveryTermMTAMVV(id);
            else if (name.endsWith(QLatin1String("KSEOM")))
                on = LaduData.Terms->GetDeliveryTermKSEOM(id);
            else
                on = LaduData.Terms->GetDeliveryTermKPKKMS(id);
        }
        var->SetInt(on ? 1 : 0);
        return true;
    }
    return false;
}

bool TdmLDokDesktop::GetRowVar(TContInpVar *var, const QString &name)
{
    // The row values come from the current record of quLDokRead, so the answer depends on where
    // the cursor stands, for instance where StepGroup has left it.
    const auto rowField
        = [this](const char *column) { return CurrentField(quLDokRead, QLatin1String(column)); };
    const auto headField
        = [this](const char *column) { return CurrentField(quLDokHead, QLatin1String(column)); };
    const auto set = [](const db::Field *f) { return f && !f->IsNull(); };

    struct Column {
        const char *name, *column;
    };
    // Each pair is the variable's name and the row column behind it. Most differ only by the RIDA_
    // prefix, but RIDA_RIIGI_KOOD_P reads ART_RIIGI_KOOD_P, so the column cannot be derived by
    // cutting the prefix.
    static const Column texts[] = {
        { "RIDA_ART_ID", "ART_ID" },
        { "RIDA_TEGEVUSALA_KOOD", "TEGEVUSALA_KOOD" },
        { "RIDA_EMTAK_KOOD", "EMTAK_KOOD" },
        { "RIDA_MM_KOOD", "MM_KOOD" },
        { "RIDA_RIIGI_KOOD_P", "ART_RIIGI_KOOD_P" },
        { "RIDA_KM_ID", "KM_ID" },
        { "RIDA_LISASTR", "LISASTR" },
        { "RIDA_LISASTR2", "LISASTR2" },
        { "SN_NUM", "SN_NUM" },
    };
    for (const Column &c : texts)
        if (name == QLatin1String(c.name)) {
            if (const db::Field *f = rowField(c.column)) var->SetText(f->AsString().trimmed());
            return true;
        }
    static const Column numbers[] = {
        { "RIDA_KOGUS", "KOGUS" },
        { "RIDA_HIND", "HIND" },
        { "RIDA_KOKKU", "KOKKU" },
        { "RIDA_SOODUSTUS", "SOODUSTUS" },
        { "RIDA_KOKKU_SOOD", "KOKKU_SOOD" },
        { "RIDA_KM_MAKSUST", "KM_MAKSUST" },
        { "RIDA_HIND_VAL", "HIND_VAL" },
        { "RIDA_KOKKU_VAL", "KOKKU_VAL" },
        { "RIDA_KOKKU_SOOD_VAL", "KOKKU_SOOD_VAL" },
        { "RIDA_KM_MAKSUST_VAL", "KM_MAKSUST_VAL" },
        { "RIDA_SOETUS_SISSE", "SOETUS_SISSE" },
        { "RIDA_SOETUS_VALJA", "SOETUS_VALJA" },
        { "RIDA_HIND_VAL_KM", "HIND_VAL_KM" },
        { "RIDA_KOKKU_VAL_KM", "KOKKU_VAL_KM" },
        { "RIDA_KOKKU_SOOD_VAL_KM", "KOKKU_SOOD_VAL_KM" },
        { "RIDA_ETTEM_KM_MAKSUST", "ETTEM_KM_MAKSUST" },
        { "RIDA_ETTEM_KM_MAKSUST_VAL", "ETTEM_KM_MAKSUST_VAL" },
        { "RIDA_MAKSMATA_KM_MAKSUST", "MAKSMATA_KM_MAKSUST" },
        { "RIDA_MAKSMATA_KM_MAKSUST_VAL", "MAKSMATA_KM_MAKSUST_VAL" },
        { "RIDA_HIND_MAX", "HIND_MAX" },
        { "RIDA_HIND_MAX_VAL", "HIND_MAX_VAL" },
    };
    for (const Column &c : numbers)
        if (name == QLatin1String(c.name)) {
            if (const db::Field *f = rowField(c.column)) var->SetFloat(f->AsFloat());
            return true;
        }
    if (OneOf(name, { "KOLBLIK_KUNI", "PARTII_TOOTM_AEG" })) {
        // Here the variable and the column share one name. The temporary byte array lives until
        // the call ends, which is enough because rowField builds its own string from it.
        if (const db::Field *f = rowField(name.toLatin1().constData())) var->SetDateTime(DateOf(*f));
        return true;
    }

    // The row's own value, else the head's.
    static const Column inherited[] = {
        { "RIDA_LEPING_ID", "LEPING_ID" },
        { "RIDA_PROJEKT_ID", "PROJEKT_ID" },
    };
    for (const Column &c : inherited)
        if (name == QLatin1String(c.name)) {
            // The row's own value sits in a column named like the variable, hence c.name, while
            // the head's column is c.column. With RIDA_LEPING_ID 7 and the head's LEPING_ID 3 the
            // answer is 7; with the row's null it is 3; with both null the variable stays unset.
            const db::Field *own = rowField(c.name);
            const db::Field *fromHead = headField(c.column);
            if (set(own))
                var->SetInt(own->AsInteger());
            else if (set(fromHead))
                var->SetInt(fromHead->AsInteger());
            return true;
        }
    // A row's warehouse counts only when the row says it differs.
    static const Column warehouses[] = {
        { "RIDA_LAHTE_LADU", "LAHTE_LADU" },
        { "RIDA_SIHT_LADU", "SIHT_LADU" },
    };
    for (const Column &c : warehouses)
        if (name == QLatin1String(c.name)) {
            const QString column = QLatin1String(c.column);
            const db::Field *erinev = CurrentField(quLDokRead, column + QLatin1String("_ERINEV"));
            const db::Field *own = rowField(c.column);
            const db::Field *fromHead = headField(c.column);
            // The row must both carry a positive _ERINEV flag and have a warehouse of its own.
            // With head warehouse 1 and row warehouse 4, flag 1 gives 4, while flag 0 or null
            // gives 1. Reading the row's column without the flag would publish a warehouse the row
            // does not claim.
            if (erinev && !erinev->IsNull() && erinev->AsInteger() > 0 && set(own))
                var->SetInt(own->AsInteger());
            else if (set(fromHead))
                var->SetInt(fromHead->AsInteger());
            return true;
        }
    if (name == QLatin1String("RIDA_OBJKL_KOOD")) {
        // For this code an empty string counts as not given, just like null, so clearing the code
        // on a row brings the head's back. The text is passed on untrimmed.
        const auto given = [](const db::Field *f) { return f && !f->IsNull() && !f->AsString().isEmpty(); };
        const db::Field *own = rowField("OBJKL_KOOD");
        const db::Field *fromHead = headField("OBJKL_KOOD");
        if (given(own))
            var->SetText(own->AsString());
        else if (given(fromHead))
            var->SetText(fromHead->AsString());
        return true;
    }
    return false;
}

bool TdmLDokDesktop::GetArtVar(TContInpVar *var, const QString &name)
{
    static const QLatin1String prefix("RIDA_ART_ID.");
    if (!name.startsWith(prefix)) return false;
    // What follows the dot has to be one of the listed fields. For an unknown one the method
    // answers false and the search goes on in GetKMVar.
    const QString field = name.mid(prefix.size());
    if (!OneOf(field,
            { "LISAKULU_OPT", "LISAKULU_KONTO", "LISAKULU_POOL", "ART_KMS_ERI", "ART_G_ID", "ART_SUB_ID",
                "ART_G_NIMI", "ART_SUB_NIMI", "ART_G_ID_2", "ART_G_ID_3", "ART_G_NIMI_2", "ART_G_NIMI_3" }))
        return false;

    const db::Field *artField = CurrentField(quLDokRead, QStringLiteral("ART_ID"));
    const QString artId = artField ? artField->AsString().trimmed() : QString();
    if (field == QLatin1String("ART_KMS_ERI")) {
        // Always a value: an article that is not there has no special regime.
        const db::Field *kuup = CurrentField(quLDokHead, QStringLiteral("DOK_KUUP"));
        // A document without a date is judged by today's date, since the article's regime is asked
        // for a given day.
        const rtl::TDateTime day = kuup && !kuup->IsNull() ? rtl::toDateTime(kuup->AsDate())
                                                           : rtl::toDateTime(QDate::currentDate());
        var->SetInt(artId.isEmpty() ? 0 : GetArtKMSEri(artId, day));
        return true;
    }
    const auto art = artId.isEmpty() ? nullptr : GetArtData(artId);
    // Without an article the name still counts as recognised, but the variable stays unset. Only
    // ART_KMS_ERI, answered above, gives 0 in that case.
    if (!art) return true;
    if (field == QLatin1String("LISAKULU_OPT"))
        var->SetInt(art->LisakuluOpt);
    else if (field == QLatin1String("LISAKULU_KONTO"))
        var->SetText(art->LisakuluKonto);
    else if (field == QLatin1String("LISAKULU_POOL"))
        var->SetInt(art->LisakuluPool);
    else if (field == QLatin1String("ART_G_ID")) {
        // Id 0 stands for no group and is left unset, so a formula does not take it for a real
        // group. ART_G_ID_2 and ART_G_ID_3 are texts and go through without such a test.
        if (art->ArtGId != 0) var->SetInt(art->ArtGId);
    } else if (field == QLatin1String("ART_SUB_ID")) {
        if (art->ArtSubId != 0) var->SetInt(art->ArtSubId);
    } else if (field == QLatin1String("ART_G_NIMI"))
        var->SetText(art->ArtGNimi);
    else if (field == QLatin1String("ART_SUB_NIMI"))
        var->SetText(art->ArtSubNimi);
    else if (field == QLatin1String("ART_G_ID_2"))
        var->SetText(art->ArtGId2);
    else if (field == QLatin1String("ART_G_ID_3"))
        var->SetText(art->ArtGId3);
    else if (field == QLatin1String("ART_G_NIMI_2"))
        var->SetText(art->ArtGNimi2);
    else if (field == QLatin1String("ART_G_NIMI_3"))
        var->SetText(art->ArtGNimi3);
    return true;
}

bool TdmLDokDesktop::GetKMVar(TContInpVar *var, const QString &name)
{
    // Besides the column, each entry gives the type in which the variable is set. KM_ID.ID is an
    // integer, while the name and code behind KM_ID.NIMI are trimmed text.
    static const struct {
        const char *name, *column;
        int type;
    } entries[] = {
        { "KM_ID.NIMI", "KM_NIMI", vtText },
        { "KM_ID.MAAR", "KM_MAAR", vtFloat },
        { "ALUNE_SUMMA", "ALUNE_SUMMA", vtFloat },
        { "MAKSU_SUMMA", "MAKSU_SUMMA", vtFloat },
        { "ETTEM_ALUNE_SUMMA", "ETTEM_ALUNE_SUMMA", vtFloat },
        { "ETTEM_MAKSU_SUMMA", "ETTEM_MAKSU_SUMMA", vtFloat },
        { "MAKSMATA_ALUNE_SUMMA", "MAKSMATA_ALUNE_SUMMA", vtFloat },
        { "MAKSMATA_MAKSU_SUMMA", "MAKSMATA_MAKSU_SUMMA", vtFloat },
        { "KM_ID.ID", "KM_ID", vtInt },
    };
    for (const auto &e : entries) {
        if (name != QLatin1String(e.name)) continue;
        // KMDataSet can be null until a VAT source is chosen. A known name then returns true
        // without setting a value, as it does when the VAT dataset is closed or empty.
        const db::Field *f = KMDataSet ? CurrentField(*KMDataSet, QLatin1String(e.column)) : nullptr;
        if (!f) return true;
        if (e.type == vtText)
            var->SetText(f->AsString().trimmed());
        else if (e.type == vtInt)
            var->SetInt(f->AsInteger());
        else
            var->SetFloat(f->AsFloat());
        return true;
    }
    return false;
}

// --- walks of the groups

bool TdmLDokDesktop::StepGroup(TContVarGroup *group, bool first)
{
    // A walk moves the real cursor of the dataset, and the row and VAT variables read that same
    // cursor. FirstInGroup and NextInGroup answer whether a record is current afterwards; an
    // unknown group, or the VAT group without a chosen source, ends the walk at once.
    if (!group) return false;
    db::Query *ds = nullptr;
    if (group->Name == QLatin1String("ARVE_READ"))
        ds = &quLDokRead;
    else if (group->Name == QLatin1String("KAIBEMAKSU_ASJAD"))
        ds = KMDataSet;
    if (!ds) return false;
    if (!ds->Active()) {
        // The computed VAT rows open when first asked for.
        if (!first || OpenHeadId == 0 || !quLDokHead.Active()) return false;
        ds->Open();
    }
    if (first) {
        ds->First();
        return !ds->IsEmpty();
    }
    // The cursor moves before the end is tested. With three rows, First shows row one, two calls
    // show rows two and three, and the next call answers false.
    ds->Next();
    return !ds->Eof();
}

bool TdmLDokDesktop::FirstInGroup(TContVarGroup *group)
{
    return StepGroup(group, true);
}

bool TdmLDokDesktop::NextInGroup(TContVarGroup *group)
{
    return StepGroup(group, false);
}

VarData TdmLDokDesktop::EvalExpression(const QString &expression, int valueType)
{
    const QString e = expression.trimmed();
    // The result starts out in the requested value type and is then filled by the given setter.
    // Names answered in this method get a value even without a record: 0 for the ids and an empty
    // text for the others.
    const auto answer = [valueType](const auto &set) {
        VarData result(valueType);
        set(result);
        return result;
    };
    if (e == QLatin1String("L_DOK_READ_ID") || e == QLatin1String("HK_ID")) {
        const db::Field *f = CurrentField(e == QLatin1String("HK_ID") ? quLDokHead : quLDokRead, e);
        return answer([f](VarData &r) { r.SetInt(f ? f->AsInteger() : 0); });
    }
    if (e == QLatin1String("PVAL_KOOD")) {
        const db::Field *f = CurrentField(quLDokHead, e);
        return answer([f](VarData &r) { r.SetText(f ? f->AsString().trimmed() : QString()); });
    }
    if (e == QLatin1String("SN_NUM")) {
        // Here the serial number keeps its blanks, while GetRowVar trims the same column.
        const db::Field *f = CurrentField(quLDokRead, e);
        return answer([f](VarData &r) { r.SetText(f ? f->AsString() : QString()); });
    }
    // The base gets the expression as it came, not the trimmed copy.
    return TdmKanneDesktop::EvalExpression(expression, valueType);
}

// --- sum variables

bool TdmLDokDesktop::ReverseChargeApplies()
{
    // EnsureReaSummad comes before PoordArtikkel is read; keep that order. Both conditions must
    // hold: the article flag alone does not make the document one under the reverse charge.
    EnsureReaSummad();
    return PoordArtikkel && IsDomesticReverseCharge();
}

double TdmLDokDesktop::GroupTax(double TKMMaksustatav::*amount)
{
    // This test also runs EnsureReaSummad, so KMGrupid is up to date before the loop reads it.
    if (ReverseChargeApplies()) return 0;
    double sum = 0;
    // Maar is a percentage, and the division by 100 comes once at the end. Groups of 100 at 20 and
    // 50 at 10 add up to 2000 + 500 = 2500, which gives a tax of 25. Nothing is rounded here.
    for (const TKMMaksustatav &g : KMGrupid)
        sum += g.*amount * g.Maar;
    return 0.01 * sum;
}

double TdmLDokDesktop::GetSystemVar(const QString &name, bool &found)
{
    if (name.startsWith(QLatin1String("SUM_"))) {
        EnsureReaSummad();
        // The ready row sums are asked first, then the two tables below. A SUM_ name found in none
        // of them falls through to the base class, and found is set only where a value is
        // returned.
        if (const double *sum = ReaSummad.Find(name)) {
            found = true;
            return *sum;
        }
        static const struct {
            const char *name;
            double TKMMaksustatav::*amount;
        } taxes[] = {
            { "SUM_KM", &TKMMaksustatav::KmMaksust },
            { "SUM_KM_VAL", &TKMMaksustatav::KmMaksustVal },
            { "SUM_ETTEM_KM", &TKMMaksustatav::EttemKmMaksust },
            { "SUM_ETTEM_KM_VAL", &TKMMaksustatav::EttemKmMaksustVal },
            { "SUM_MAKSMATA_KM", &TKMMaksustatav::MaksmataKmMaksust },
            { "SUM_MAKSMATA_KM_VAL", &TKMMaksustatav::MaksmataKmMaksustVal },
        };
        for (const auto &t : taxes)
            if (name == QLatin1String(t.name)) {
                found = true;
                // These taxes are calculated from the groups of the row totals, while the names in
                // the next table read the VAT rows through KMReadKokku. The two can differ, for
                // example where the VAT rows hold rounded amounts.
                return GroupTax(t.amount);
            }
        // The VAT rows' totals; the tax among them is 0 under the reverse
        // charge, the taxable amounts stay.
        static const struct {
            const char *name;
            double TKMReadKokku::*total;
            bool tax;
        } rows[] = {
            { "SUM_KM_MAKSU_SUMMA", &TKMReadKokku::MaksuSumma, true },
            { "SUM_KM_ALUNE_SUMMA", &TKMReadKokku::AluneSumma, false },
            { "SUM_KM_ETTEM_ALUNE_SUMMA", &TKMReadKokku::EttemAluneSumma, false },
            { "SUM_KM_ETTEM_MAKSU_SUMMA", &TKMReadKokku::EttemMaksuSumma, true },
            { "SUM_KM_MAKSMATA_ALUNE_SUMMA", &TKMReadKokku::MaksmataAluneSumma, false },
            { "SUM_KM_MAKSMATA_MAKSU_SUMMA", &TKMReadKokku::MaksmataMaksuSumma, true },
        };
        for (const auto &r : rows)
            if (name == QLatin1String(r.name)) {
                found = true;
                // The test reads as "(tax and reverse charge) ? 0 : total". For a taxable amount
                // r.tax is false, so the reverse charge is not even asked.
                return r.tax && ReverseChargeApplies() ? 0 : KMReadKokku.*r.total;
            }
    }
    if (name == QLatin1String("DOK_KMS_ERI")) {
        found = true;
        const int state = GetLDokState();
        // The stored value is used while recalculating and in any state other than the two editing
        // ones. Only a document being edited or new gets its value worked out afresh from the
        // articles and the parties, as 3 or 0.
        if (Recalculate || (state != ksRedigeerimisel && state != ksUus)) {
            const db::Field *f = CurrentField(quLDokHead, name);
            return f && !f->IsNull() ? f->AsInteger() : 0;
        }
        return ReverseChargeApplies() ? 3 : 0;
    }
    return TdmKanneDesktop::GetSystemVar(name, found);
}

void TdmLDokDesktop::ArvutaKMReadKokku(db::DataSet &fired)
{
    (void)fired;
    // The totals are cleared before the dataset is tested, so a missing or closed one leaves zeros
    // and not the sums of the previous document.
    KMReadKokku = {};
    db::Query *ds = KMDataSet;
    if (!ds || !ds->Active()) return;
    ds->DisableControls();
    // The guard turns the controls back on at every exit, also when fetching or reading throws.
    // Without it an error would leave the grid frozen.
    auto enable = rtl::onScopeExit([ds] { ds->EnableControls(); });
    // All records have to be in memory first, since RecordCount sets the limit of the loop below.
    ds->FetchAll();
    // MAKSU_SUMMA is required of either VAT source. The other five columns may be absent; they
    // then get index -1 and their totals stay 0.
    const int tax = ds->FieldByName(QStringLiteral("MAKSU_SUMMA"))->Index();
    const auto column = [ds](const char *name) {
        const db::Field *f = ds->FindField(QLatin1String(name));
        return f ? f->Index() : -1;
    };
    const std::pair<int, double TKMReadKokku::*> optional[] = {
        { column("ALUNE_SUMMA"), &TKMReadKokku::AluneSumma },
        { column("ETTEM_ALUNE_SUMMA"), &TKMReadKokku::EttemAluneSumma },
        { column("ETTEM_MAKSU_SUMMA"), &TKMReadKokku::EttemMaksuSumma },
        { column("MAKSMATA_ALUNE_SUMMA"), &TKMReadKokku::MaksmataAluneSumma },
        { column("MAKSMATA_MAKSU_SUMMA"), &TKMReadKokku::MaksmataMaksuSumma },
    };
    // Values are read by row and column index with no First or Next, so the loop does not walk the
    // cursor that GetKMVar and the grid depend on. A null counts as 0.
    const auto number = [ds](int row, int col) {
        const QVariant v = ds->valueAt(row, col);
        return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
    };
    const int n = ds->RecordCount();
    for (int r = 0; r < n; ++r) {
        KMReadKokku.MaksuSumma += number(r, tax);
        for (const auto &[col, total] : optional)
            if (col >= 0) KMReadKokku.*total += number(r, col);
    }
}

// --- which row columns the head's totals read

bool TdmLDokDesktop::HeadReadsColumnSums(const QStringList &headVars, const QString &column)
{
    // For each row column the table names the sums that change with it. Under KM_ID only tax sums
    // are listed, not the taxable amounts. When a new sum variable is added, it has to be entered
    // under every column that feeds it, or a change in that column will not be seen as touching
    // the head.
    static const struct {
        const char *column;
        std::initializer_list<const char *> names;
    } table[] = {
        { "KM_ID",
            { "SUM_KM", "SUM_KM_VAL", "SUM_ETTEM_KM", "SUM_ETTEM_KM_VAL", "SUM_MAKSMATA_KM",
                "SUM_MAKSMATA_KM_VAL", "SUM_KM_MAKSU_SUMMA", "SUM_KM_ETTEM_MAKSU_SUMMA",
                "SUM_KM_MAKSMATA_MAKSU_SUMMA" } },
        { "KM_MAKSUST", { "SUM_KM" } },
        { "KM_MAKSUST_VAL", { "SUM_KM_VAL", "SUM_KM_ALUNE_SUMMA", "SUM_KM_MAKSU_SUMMA" } },
        { "ETTEM_KM_MAKSUST", { "SUM_ETTEM_KM_MAKSUST", "SUM_ETTEM_KM" } },
        { "ETTEM_KM_MAKSUST_VAL",
            { "SUM_ETTEM_KM_MAKSUST_VAL", "SUM_ETTEM_KM_VAL", "SUM_KM_ETTEM_ALUNE_SUMMA",
                "SUM_KM_ETTEM_MAKSU_SUMMA" } },
        { "MAKSMATA_KM_MAKSUST", { "SUM_MAKSMATA_KM_MAKSUST", "SUM_MAKSMATA_KM" } },
        { "MAKSMATA_KM_MAKSUST_VAL",
            { "SUM_MAKSMATA_KM_MAKSUST_VAL", "SUM_MAKSMATA_KM_VAL", "SUM_KM_MAKSMATA_ALUNE_SUMMA",
                "SUM_KM_MAKSMATA_MAKSU_SUMMA" } },
        { "MAKSU_SUMMA", { "SUM_KM_MAKSU_SUMMA" } },
        { "ALUNE_SUMMA", { "SUM_KM_ALUNE_SUMMA" } },
        { "ETTEM_MAKSU_SUMMA", { "SUM_KM_ETTEM_MAKSU_SUMMA" } },
        { "ETTEM_ALUNE_SUMMA", { "SUM_KM_ETTEM_ALUNE_SUMMA" } },
        { "MAKSMATA_MAKSU_SUMMA", { "SUM_KM_MAKSMATA_MAKSU_SUMMA" } },
        { "MAKSMATA_ALUNE_SUMMA", { "SUM_KM_MAKSMATA_ALUNE_SUMMA" } },
        { "KOGUS", { "SUM_SS_YHIK", "SUM_SS_KOKKU", "SUM_SV_YHIK", "SUM_SV_KOKKU" } },
        { "SOETUS_SISSE", { "SUM_SS_YHIK", "SUM_SS_KOKKU" } },
        { "SOETUS_VALJA", { "SUM_SV_YHIK", "SUM_SV_KOKKU" } },
        { "KOKKU_SOOD_VAL",
            { "SUM_KAUBAD_KOKKU_VAL", "SUM_SOETUSE_LISAKULUD_VAL", "SUM_MUUD_LISAKULUD_VAL" } },
        { "ART_ID", { "SUM_KAUBAD_KOKKU_VAL", "SUM_SOETUSE_LISAKULUD_VAL", "SUM_MUUD_LISAKULUD_VAL" } },
        { "SN_NUM", { "$LAO_SOETUS_S_RIDA", "LAO_SOETUS_S_RIDA", "$LAO_SOETUS_SUMMA", "LAO_SOETUS_SUMMA" } },
    };
    // Blanks around the column name are dropped, but the case must match. "KOGUS " with
    // SUM_SV_KOKKU among the head's variables gives true.
    const QString c = column.trimmed();
    for (const auto &entry : table) {
        if (c != QLatin1String(entry.column)) continue;
        for (const char *n : entry.names)
            if (headVars.contains(QLatin1String(n))) return true;
        // Each column has a single entry, so the first match decides. A second entry for the same
        // column would not be reached.
        return false;
    }
    return false;
}

} // namespace warehouse
