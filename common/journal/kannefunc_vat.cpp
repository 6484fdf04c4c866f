// The VAT, sales-tax, country and term functions of posting descriptions.
// VAT rate ids are given as decimal text: descriptions put them into text
// fields of entry rows.

#include "common/dbcore/maindata.h"
#include "common/dbcore/referencecaches.h"
#include "common/journal/kanne.h"
#include "common/journal/kannecache.h"
#include "common/journal/kannefunc.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/terms.h"
#include "common/masterdata/vatrates.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <cmath>

namespace
{

using kanne::TFuncCall;

// A null answer means there is no Ladu or it holds no VAT module. The callers here test for it and
// settle for 0 or an empty text, so a description still builds without VAT data.
TVatRatesModule *VatOf(TFuncCall &c)
{
    return c.Module.Ladu ? c.Module.Ladu->Vat.get() : nullptr;
}

// Null under the same conditions as VatOf, so the pointer has to be tested before use.
TTermsModule *TermsOf(TFuncCall &c)
{
    return c.Module.Ladu ? c.Module.Ladu->Terms.get() : nullptr;
}

// Ids of 0 and below stand for "no rate" and become null, so a text field of an entry row does not
// receive "0". An id of 12 is stored as the text "12".
void SetVatId(TFuncCall &c, int id)
{
    if (id > 0)
        c.Result.SetText(QString::number(id));
    else
        c.Result.SetNull();
}

// An empty country code or missing caches answers false. In FnArtKmIdTehing a partner without a
// known country is therefore handled as one outside the EU.
bool IsEu(TFuncCall &c, const QString &country)
{
    return !country.isEmpty() && c.Module.Main.Caches && c.Module.Main.Caches->IsEuCountry(country);
}

// An empty text means no registration was found for that country and day. FnArtKmIdTehing relies
// on this when it decides whether the partner's country may set the rate.
QString DistanceSaleVatRegNr(TFuncCall &c, const QString &country, rtl::TDateTime day)
{
    TVatRatesModule *vat = VatOf(c);
    if (!vat || country.isEmpty()) return QString();
    return vat->GetDistanceSaleVatRegNr(country, rtl::toQDate(day));
}

// Without a rate module the answer is 0. SetVatId turns that into null, while FnArtKmIdTehing
// takes it as "no special rate" and goes on to the article's own rate.
int ZeroRate(TFuncCall &c, const QString &country)
{
    TVatRatesModule *vat = VatOf(c);
    return vat ? vat->FindZeroVatRateId(country) : 0;
}

int TaxFreeRate(TFuncCall &c, const QString &country)
{
    TVatRatesModule *vat = VatOf(c);
    return vat ? vat->FindTaxFreeVatRateId(country) : 0;
}

int NonTurnoverRate(TFuncCall &c, const QString &country)
{
    TVatRatesModule *vat = VatOf(c);
    return vat ? vat->FindNonTurnoverVatRateId(country) : 0;
}

// Takes the getter as a member pointer so that the transaction rule and the $TARNE_T functions
// share one guard: term 0 or a missing terms module gives false.
bool TermFlag(TFuncCall &c, int termId, bool (TTermsModule::*flag)(int))
{
    TTermsModule *terms = TermsOf(c);
    return termId != 0 && terms && (terms->*flag)(termId);
}

// The VAT rate of a sale: who sells from where to whom under which
// delivery term decides whose country's rate applies, or a special rate.
void FnArtKmIdTehing(TFuncCall &c)
{
    const QString art = c.Text(1);
    if (art.isEmpty()) {
        c.Result.SetNull();
        return;
    }
    TdmKanne &m = c.Module;
    const int part = c.Int(2);
    // The location counts only together with a partner. Without one it is forced to 0, whatever
    // argument 3 holds.
    const int koht = part > 0 ? c.Int(3) : 0;
    const int ladu = c.Int(4);
    const int term = c.Int(5);
    const rtl::TDateTime day = c.Date(6);

    const QString ownCountry = m.GetLaduRiikKood(ladu);
    const QString ownVatNr = m.GetLaduKMRegNr(ladu, day);
    int wz = 0;
    // A warehouse id of 0 or a missing record leaves wz at 0, which the rule chain below reads as
    // "not set". The same holds for kz and the partner's location.
    if (ladu > 0)
        if (const auto w = m.GetOmaLaduData(ladu)) wz = w->TolliTsoonis;
    QString partCountry;
    QString partVatNr;
    bool partEu = false;
    int kz = 0;
    if (part > 0) {
        partCountry = m.GetPartnerRiikKood(part, koht);
        partEu = IsEu(c, partCountry);
        partVatNr = m.GetPartnerKMRegNr(part, koht, day);
        if (koht > 0)
            if (const auto k = m.GetPartKohtData(koht)) kz = k->TolliTsoonis;
    }
    const int special = m.GetArtKMSEri(art, day);

    int rate = 0;
    QString country;
    bool exemptExport = false;
    // Without a partner the whole chain is skipped: rate stays 0 and country stays empty, so the
    // article's rate is looked up with an empty country.
    if (part > 0) {
        const bool mtamvv = TermFlag(c, term, &TTermsModule::GetDeliveryTermMTAMVV);
        const bool kseom = TermFlag(c, term, &TTermsModule::GetDeliveryTermKSEOM);
        // The first matching branch wins, so the order is part of the rule. With wz = 1 and kz = 1
        // the warehouse side decides and NonTurnoverRate is taken. A seller without a VAT number
        // gets the own country's rate before the partner's country is even compared.
        if (wz > 0)
            rate = NonTurnoverRate(c, ownCountry);
        else if (kz > 0)
            rate = ZeroRate(c, ownCountry);
        else if (ownVatNr.isEmpty())
            country = ownCountry;
        else if (special == 2)
            rate = NonTurnoverRate(c, ownCountry);
        else if (partCountry == ownCountry)
            country = ownCountry;
        else if ((!partVatNr.isEmpty() && partEu && mtamvv) || (!partEu && kseom)) {
            // The own country is set here just to find the article's normal rate. The flag makes
            // the block below swap that rate for a tax-free or zero one.
            country = ownCountry;
            exemptExport = true;
        } else if (!partVatNr.isEmpty() && partEu)
            country = ownCountry;
        else if (partVatNr.isEmpty() && partEu) {
            // Reached for an EU partner without a VAT number. KPKKMS outranks special 1, which
            // outranks KAUGMYYK. With special = 1 and a term that has KAUGMYYK but not KPKKMS, the
            // zero rate of the own country is taken. KAUGMYYK also needs a registration in the
            // partner's country on that day, otherwise the own country applies.
            if (TermFlag(c, term, &TTermsModule::GetDeliveryTermKPKKMS))
                country = partCountry;
            else if (special == 1)
                rate = ZeroRate(c, ownCountry);
            else if (TermFlag(c, term, &TTermsModule::GetDeliveryTermKAUGMYYK)
                && !DistanceSaleVatRegNr(c, partCountry, day).isEmpty())
                country = partCountry;
            else
                country = ownCountry;
        } else if (partVatNr.isEmpty())
            country = ownCountry;
    }
    // Zero means that the chain chose a country, that there is no partner, or that a special rate
    // lookup found nothing. In the last two cases country is still empty when it reaches
    // GetArtKMID.
    if (rate == 0) {
        rate = m.GetArtKMID(art, country, day);
        // The article's normal rate is needed for its kind: kind 1 leads to the tax-free rate and
        // any other kind to the zero rate, both of the own country. If the article has no rate,
        // nothing is replaced and the result is null.
        if (rate > 0 && exemptExport) {
            TVatRatesModule *vat = VatOf(c);
            const int kind = vat ? vat->GetVatRateKind(rate) : 0;
            rate = kind == 1 ? TaxFreeRate(c, ownCountry) : ZeroRate(c, ownCountry);
        }
    }
    SetVatId(c, rate);
}

void FnMyygimaks(TFuncCall &c)
{
    TdmKanne &m = c.Module;
    const QString art = c.Text(1);
    const int part = c.Int(2);
    const int ladu = c.Int(3);
    // The time of day is cut off so that a sale late on the last day still counts: 45000.75
    // becomes 45000.
    const int day = int(std::floor(c.Date(4)));
    // The result is preset to an empty text, so each early return below means "no sales tax" and
    // gives an empty text, not null.
    c.Result.SetText(QString());
    if (art.isEmpty() || part <= 0 || ladu <= 0) return;
    const auto w = m.GetOmaLaduData(ladu);
    if (!w || w->MMKood.isEmpty()) return;
    // A missing date becomes 0. As a start it holds nobody back, and as an end it is skipped by
    // the test below.
    const auto dayOf = [](const QDate &d) { return d.isValid() ? int(std::floor(rtl::toDateTime(d))) : 0; };
    if (day < dayOf(w->MMAlates)) return;
    // The end day itself is still taxed: with an end of 45000, day 45000 passes and day 45001 does
    // not.
    if (dayOf(w->MMKuni) != 0 && day > dayOf(w->MMKuni)) return;
    if (m.IsArtMMVabastatud(art, w->MMKood)) return;
    const auto p = m.GetPartnerData(part);
    if (!p) return;
    bool applies = false;
    // Each person type has its own switch in the warehouse record. A type other than 0, 1 or 2
    // leaves applies false, so no tax is charged.
    switch (p->Values.personType) {
    case 0:
        applies = w->MMJuriidilised;
        break;
    case 2:
        applies = w->MMFyysilisedEttevotjad;
        break;
    case 1:
        applies = w->MMTarbijad;
        break;
    default:
        break;
    }
    if (!applies) return;
    const auto a = m.GetArtData(art);
    if (!a) return;
    // An article with Ladustatud set is taxed only when the partner is a retail customer. For
    // other articles that flag of the partner plays no part.
    if (a->Ladustatud && !p->Values.retailCustomer) return;
    c.Result.SetText(w->MMKood);
}

// The contract's term, else the partner's, else the default one.
void FnDefTerm(TFuncCall &c, bool delivery)
{
    TdmKanne &m = c.Module;
    const QString partText = c.Text(1);
    // An empty partner argument ends the search with null, even if a contract is given. The text
    // "0" does not: it skips the partner step but still allows the contract's or the default term.
    if (partText.isEmpty()) {
        c.Result.SetNull();
        return;
    }
    int term = 0;
    // A contract whose term is 0 or less does not end the search; the partner is asked next.
    if (const int leping = c.Int(2); leping != 0)
        if (const auto l = m.GetLepingData(leping)) term = delivery ? l->TarneTId : l->MakseTId;
    if (term <= 0) {
        const int part = c.Int(1);
        if (part > 0)
            if (const auto p = m.GetPartnerData(part))
                term = delivery ? p->Values.deliveryTerm : p->Values.paymentTerm;
    }
    if (term <= 0) {
        if (delivery) {
            // The default delivery term is kept in DocumentLookups, which CloseKanne resets, so
            // repeated calls for one document run the select once. The optional tells "not asked
            // yet" from a stored 0, so a database without a default is not asked again either.
            std::optional<int> &known = m.DocumentLookups.DeliveryTerm;
            if (!known) {
                db::Query &q = c.Select(
                    QStringLiteral("SELECT TARNE_T_ID AS TULEMUS FROM TARNE_T WHERE KASUTA_VAIKIMISI = 1"));
                q.Open();
                known = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("TULEMUS"))->AsInteger();
                q.Close();
            }
            term = *known;
        } else if (TTermsModule *terms = TermsOf(c)) {
            // The default payment term comes from the terms module and is not kept in
            // DocumentLookups. Without that module term stays at 0 or below and the result is
            // null.
            term = terms->GetDefaultPaymentTerm();
        }
    }
    if (term > 0)
        c.Result.SetInt(term);
    else
        c.Result.SetNull();
}

// Blank becomes null here, unlike a plain SetText, which would leave an empty text as the result.
void SetTextOrNull(TFuncCall &c, const QString &text)
{
    if (text.isEmpty())
        c.Result.SetNull();
    else
        c.Result.SetText(text);
}

} // namespace

// The second number after each name equals the highest argument position its handler reads, so a
// handler that starts to read another argument needs that number raised too. Handlers capture
// nothing that belongs to this function by reference, since they run after it has returned.
void kanne::AddVatFunctions(TFuncTable &t)
{
    using C = TFuncCall;
    // --- VAT rates
    t.Add(QStringLiteral("$KM_MAAR"), 0, 1, [](C &c) {
        TVatRatesModule *vat = VatOf(c);
        // The fallback for term or rate id 0 is set as an integer, while a found percentage is set
        // as a float, so the result type depends on the path.
        if (c.Int(1) == 0 || !vat)
            c.Result.SetInt(0);
        else
            c.Result.SetFloat(vat->GetVatRatePercent(c.Int(1)));
    });
    t.Add(QStringLiteral("$KM_KOOD"), 0, 1, [](C &c) {
        TVatRatesModule *vat = VatOf(c);
        c.Result.SetText(c.Int(1) == 0 || !vat ? QString() : vat->GetVatRateCode(c.Int(1)));
    });
    t.Add(QStringLiteral("$KM_LIIK"), 0, 1, [](C &c) {
        TVatRatesModule *vat = VatOf(c);
        c.Result.SetInt(c.Int(1) == 0 || !vat ? 0 : vat->GetVatRateKind(c.Int(1)));
    });
    t.Add(QStringLiteral("$KM_ID_NULL"), 0, 1, [](C &c) { SetVatId(c, ZeroRate(c, c.Text(1))); });
    t.Add(QStringLiteral("$KM_ID_VABA"), 0, 1, [](C &c) { SetVatId(c, TaxFreeRate(c, c.Text(1))); });
    t.Add(QStringLiteral("$KM_ID_EIOLE"), 0, 1, [](C &c) { SetVatId(c, NonTurnoverRate(c, c.Text(1))); });
    t.Add(QStringLiteral("$ART_KM_ID"), 1, 3, [](C &c) {
        const QString art = c.Text(1);
        // An empty article is not looked up: the 0 passed on becomes null.
        SetVatId(c, art.isEmpty() ? 0 : c.Module.GetArtKMID(art, c.Text(2), c.Date(3)));
    });
    t.Add(QStringLiteral("$ART_KMS_ERI"), 1, 2,
        [](C &c) { c.Result.SetInt(c.Module.GetArtKMSEri(c.Text(1), c.Date(2))); });
    t.Add(QStringLiteral("$ART_KM_ID_TEHING"), 1, 6, FnArtKmIdTehing);

    // --- sales tax
    t.Add(QStringLiteral("$MYYGIMAKS"), 3, 4, FnMyygimaks);
    t.Add(QStringLiteral("$MM_MAAR"), 1, 1,
        [](C &c) { c.Result.SetFloat(c.Module.GetMyygiMaksuMaar(c.Text(1))); });

    // --- countries and VAT numbers
    t.Add(QStringLiteral("$RIIK_ON_EU"), 0, 1, [](C &c) { c.Result.SetInt(IsEu(c, c.RawText(1)) ? 1 : 0); });
    t.Add(QStringLiteral("$OMA_RIIK"), 0, 1,
        [](C &c) { c.Result.SetText(c.Module.GetLaduRiikKood(c.Int(1))); });
    t.Add(QStringLiteral("$OMA_KMREGNR"), 0, 2,
        [](C &c) { c.Result.SetText(c.Module.GetLaduKMRegNr(c.Int(1), c.Date(2))); });
    // Answers 1 or 0 for whether $OMA_KMREGNR would give a number for the same warehouse and day.
    t.Add(QStringLiteral("$OMA_KMKR"), 0, 2,
        [](C &c) { c.Result.SetInt(c.Module.GetLaduKMRegNr(c.Int(1), c.Date(2)).isEmpty() ? 0 : 1); });
    t.Add(QStringLiteral("$OMA_TOLLITSOONIS"), 0, 1, [](C &c) {
        const int ladu = c.Int(1);
        // The record is fetched for positive ids only. Both a missing id and a missing record
        // answer 0.
        const auto w = ladu > 0 ? c.Module.GetOmaLaduData(ladu) : nullptr;
        c.Result.SetInt(w ? w->TolliTsoonis : 0);
    });
    t.Add(QStringLiteral("$PART_KOHT_RIIK"), 0, 2,
        [](C &c) { c.Result.SetText(c.Module.GetPartnerRiikKood(c.Int(1), c.Int(2))); });
    t.Add(QStringLiteral("$PART_KOHT_KMREGNR"), 0, 3,
        [](C &c) { c.Result.SetText(c.Module.GetPartnerKMRegNr(c.Int(1), c.Int(2), c.Date(3))); });
    t.Add(QStringLiteral("$PART_KOHT_KMKR"), 0, 3, [](C &c) {
        c.Result.SetInt(c.Module.GetPartnerKMRegNr(c.Int(1), c.Int(2), c.Date(3)).isEmpty() ? 0 : 1);
    });
    t.Add(QStringLiteral("$PART_KOHT_TOLLITSOONIS"), 0, 1, [](C &c) {
        const int koht = c.Int(1);
        const auto k = koht > 0 ? c.Module.GetPartKohtData(koht) : nullptr;
        c.Result.SetInt(k ? k->TolliTsoonis : 0);
    });
    t.Add(QStringLiteral("$KAUGMYYK_KMREGNR"), 0, 2,
        [](C &c) { c.Result.SetText(DistanceSaleVatRegNr(c, c.Text(1), c.Date(2))); });

    // --- delivery terms
    const auto flag = [&t](const char *name, bool (TTermsModule::*getter)(int)) {
        // The table t is used during registration, so a reference is enough. The getter goes into
        // the handler by value because the handler is called later.
        t.Add(QString::fromLatin1(name), 0, 1,
            [getter](C &c) { c.Result.SetInt(TermFlag(c, c.Int(1), getter) ? 1 : 0); });
    };
    flag("$TARNE_T_MTAMVV", &TTermsModule::GetDeliveryTermMTAMVV);
    flag("$TARNE_T_KSEOM", &TTermsModule::GetDeliveryTermKSEOM);
    flag("$TARNE_T_KPKKMS", &TTermsModule::GetDeliveryTermKPKKMS);
    flag("$TARNE_T_KAUGMYYK", &TTermsModule::GetDeliveryTermKAUGMYYK);
    const auto text = [&t](const char *name, QString (TTermsModule::*getter)(int)) {
        t.Add(QString::fromLatin1(name), 0, 1, [getter](C &c) {
            TTermsModule *terms = TermsOf(c);
            const int term = c.Int(1);
            // The text is trimmed before the blank test, so a term field holding only spaces gives
            // null as well.
            SetTextOrNull(c, term == 0 || !terms ? QString() : (terms->*getter)(term).trimmed());
        });
    };
    text("$DEF_INCOTERM", &TTermsModule::GetDeliveryTermIncoterm);
    text("$DEF_INCOTERM_KOHT", &TTermsModule::GetDeliveryTermIncotermPlace);
    text("$DEF_TRANSP_LIIK", &TTermsModule::GetDeliveryTermTransportKind);
    t.Add(QStringLiteral("$DEF_TARNE_T"), 1, 2, [](C &c) { FnDefTerm(c, true); });
    t.Add(QStringLiteral("$DEF_MAKSE_T"), 1, 2, [](C &c) { FnDefTerm(c, false); });

    // --- payment terms
    t.Add(QStringLiteral("$MAKSE_T_PAEVI"), 0, 1, [](C &c) {
        TTermsModule *terms = TermsOf(c);
        c.Result.SetInt(c.Int(1) == 0 || !terms ? 0 : terms->GetPaymentTermDueDays(c.Int(1)));
    });
    t.Add(QStringLiteral("$MAKSE_T_ETTEM_PROTS"), 0, 1, [](C &c) {
        TTermsModule *terms = TermsOf(c);
        if (c.Int(1) == 0 || !terms)
            c.Result.SetInt(0);
        else
            c.Result.SetFloat(terms->GetPaymentTermPrepaymentPercent(c.Int(1)));
    });
    t.Add(QStringLiteral("$MAKSE_VIIS"), 0, 1, [](C &c) {
        TTermsModule *terms = TermsOf(c);
        // An unknown term answers -1 here, not 0 as in $MAKSE_T_PAEVI, so a caller can tell it
        // from method 0.
        c.Result.SetInt(c.Int(1) == 0 || !terms ? -1 : terms->GetPaymentTermMethod(c.Int(1)));
    });
    t.Add(QStringLiteral("$MAKSE_T_PANK_ID"), 0, 1, [](C &c) {
        TTermsModule *terms = TermsOf(c);
        // A term without a bank gives 0 or less, which becomes null so that 0 is not taken for a
        // bank id.
        const int bank = c.Int(1) == 0 || !terms ? 0 : terms->GetPaymentTermBank(c.Int(1));
        if (bank > 0)
            c.Result.SetInt(bank);
        else
            c.Result.SetNull();
    });
}
