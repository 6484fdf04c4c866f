/*
 * Resolves the values a journal entry needs about references, contracts, partners, warehouses and
 * accounts, most of them given back as a plain id, text or rate in which 0 or an empty string
 * stands for no answer. The SQL lookups here share the member quCalcQuery, so each one binds,
 * opens and reads it and closes it through a scope guard before another may use it. Other answers
 * come from cached records, from Main.Finance or from dmOtsija, the latter two working inside a
 * transaction passed to them. Dates are compared as whole day numbers, with 0 for a missing date.
 */
#include "common/journal/kanne.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"

#include <QDate>
#include <QVariant>

#include <cmath>
#include <utility>
#include <vector>

namespace
{

// A select on quCalcQuery with bound values; the query is closed again
// when the caller's guard goes.
db::Query &LookupCalcQuery(
    db::Query &q, const QString &sql, const std::vector<std::pair<QString, QVariant>> &values)
{
    // The query is shared by the lookups, so a result set left from an earlier use has to go
    // before the text or the parameters change.
    q.Close();
    // The text is replaced only when it differs, so the same lookup repeated just binds new
    // values.
    if (q.sqlText() != sql) q.setSQL(sql);
    for (const auto &[name, value] : values)
        q.ParamByName(name).setValue(value);
    q.Open();
    return q;
}

// The time of day is dropped by rounding down: 45000.75 and 45000.0 both give 45000.
int LookupDay(rtl::TDateTime day)
{
    return int(std::floor(day));
}

// A missing date becomes day 0, which every later day reaches, so as a starting date it means from
// the beginning.
int LookupDay(const QDate &date)
{
    return date.isValid() ? LookupDay(rtl::toDateTime(date)) : 0;
}

// A VAT number is valid on the day from its first whole day (none: from
// the start) until the day before its deletion.
bool VatNumberValid(const QDate &from, const QDate &deleted, int day)
{
    // With day numbers 100 for the start and 200 for the deletion, days 100 to 199 pass, while 99
    // and 200 do not.
    return LookupDay(from) <= day && (!deleted.isValid() || LookupDay(deleted) > day);
}

// A number not valid on the day comes back as an empty string, so callers cannot tell it from a
// number that was never entered.
QString ValidVatNumber(const QString &number, const QDate &from, const QDate &deleted, int day)
{
    return VatNumberValid(from, deleted, day) ? TrimBlanksAndControls(number) : QString();
}

// The list of a contract or partner valid on the day: its replacement from
// the replacement date, the list it replaced before the date it took over,
// else the list itself.
int PriceListOnDay(
    int list, int replacement, int replacedFrom, int previous, int previousReplacedFrom, int day)
{
    // The replacement is tested first and wins if both conditions hold. Take list 5, replacement 7
    // from day 45000 and previous list 3 replaced on day 44000: day 45000 gives 7, day 44000 gives
    // 5 and day 43999 gives 3. A replacement without a date has replacedFrom 0 and so applies on
    // any day from 0 on.
    if (replacement > 0 && day >= replacedFrom) return replacement;
    if (previous > 0 && day < previousReplacedFrom) return previous;
    return list;
}

} // namespace

// Searches, and with create set may add, in the transaction trUusViide instead of trKanne, so the
// outcome is committed here and does not wait for the entry's own commit.
int TdmKanne::LeiaLisaViide(const QString &kliendiViide, int allkontoNr, int partId, const QString &dokNr,
    const QString &nimi, bool create)
{
    const int arveId = Main.Finance->FindOrCreateReferenceByCustomerRef(
        kliendiViide, allkontoNr, partId, dokNr, trUusViide, nimi, create);
    // Reached only if the call above did not throw. The retaining commit makes the work permanent
    // but keeps the transaction open for the next reference.
    if (trUusViide.Active()) trUusViide.CommitRetaining();
    return arveId;
}

// Purely a search: create is false and the account and partner are passed as 0. It runs in
// trKanne, unlike LeiaLisaViide.
int TdmKanne::FindArveByKliendiViide(const QString &kliendiViide)
{
    return Main.Finance->FindOrCreateReferenceByCustomerRef(
        kliendiViide, 0, 0, QString(), trKanne, QString(), false);
}

int TdmKanne::FindAllkontoByKliendiViide(const QString &kliendiViide)
{
    if (kliendiViide.isEmpty()) return 0;
    // The guard is set up before the query opens, so the query is closed on every way out,
    // exceptions included, and only after the return value has been read.
    auto closeQuery = rtl::onScopeExit([this] { quCalcQuery.Close(); });
    db::Query &q = LookupCalcQuery(quCalcQuery,
        QStringLiteral("select ALLKONTO_NR from ARVE where KLIENDI_VIIDE = :KLIENDI_VIIDE AND AKG_ID = 1"),
        { { QStringLiteral("KLIENDI_VIIDE"), kliendiViide } });
    if (q.IsEmpty()) return 0;
    const db::Field *f = q.FieldByName(QStringLiteral("ALLKONTO_NR"));
    return f->IsNull() ? 0 : f->AsInteger();
}

// Picks the contract by reference number, walking from the latest start date back and taking the
// first whose end is on or after the day. Suppose A starts on day 300 and ends on 350, and B runs
// from 100 to 500: day 400 gives B, day 320 gives A. On day 600 neither fits and the fallback is
// A, the first row. Only the end is compared with the day.
int TdmKanne::FindLepingIseByViide(const QString &viiteNr, rtl::TDateTime kuup)
{
    if (viiteNr.isEmpty()) return 0;
    // The whole day is tested, not the raw value, so a bare time such as 0.5 also counts as no
    // date and is replaced by the entry's date.
    if (LookupDay(kuup) == 0) kuup = GetKandeKuup(0);
    const int day = LookupDay(kuup);
    // A contract ends on its cancellation date, else in the month of its
    // last schedule point.
    static const QString lopp
        = QStringLiteral("COALESCE(TYHIST_KUUP, (SELECT DATE_OUT FROM INC_YEARMONTH(LEPING_ISE.ESIMENE, 0, "
                         "LEPING_ISE.GRAAFIKU_PUNKTE-1)))");
    auto closeQuery = rtl::onScopeExit([this] { quCalcQuery.Close(); });
    // The single arg call fills both places of %1, so the end that is sorted by is the same
    // expression as the one read as LOPP.
    db::Query &q = LookupCalcQuery(quCalcQuery,
        QStringLiteral("select LEPING_ID, JOUST_KUUP, %1 AS LOPP from LEPING_ISE where VIITE_NR = :VIITE_NR "
                       "AND STATE IN (0, 4) ORDER BY JOUST_KUUP DESC, %1 DESC, LEPING_ID DESC")
            .arg(lopp),
        { { QStringLiteral("VIITE_NR"), viiteNr } });
    int fallback = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        const int lepingId = q.FieldByName(QStringLiteral("LEPING_ID"))->AsInteger();
        if (fallback == 0) fallback = lepingId;
        const db::Field *algus = q.FieldByName(QStringLiteral("JOUST_KUUP"));
        const db::Field *loppField = q.FieldByName(QStringLiteral("LOPP"));
        // A contract without a start date can be returned only as the fallback, never as a match
        // for the day.
        if (algus->IsNull()) continue;
        if (loppField->IsNull() || LookupDay(loppField->AsDate()) >= day) return lepingId;
    }
    return fallback;
}

int TdmKanne::GetLepingProjektID(int lepingId)
{
    if (lepingId <= 0) return 0;
    auto closeQuery = rtl::onScopeExit([this] { quCalcQuery.Close(); });
    db::Query &q = LookupCalcQuery(quCalcQuery,
        QStringLiteral(
            "select PROJEKT_ID from LEP_PROJEKT WHERE LEPING_ID = :LEPING_ID AND (STATE=0 OR STATE=4)"),
        { { QStringLiteral("LEPING_ID"), lepingId } });
    if (q.IsEmpty()) return 0;
    const db::Field *f = q.FieldByName(QStringLiteral("PROJEKT_ID"));
    return f->IsNull() ? 0 : f->AsInteger();
}

// Returns the partner's stored reference number, or creates one on first demand. The new number is
// written to PARTNER and registered with Main.Finance in trKanne, so a caller that only wants to
// read may still cause a write, and a rollback of trKanne takes the PARTNER update with it. An
// unknown partner gives an empty string and no number is generated.
QString TdmKanne::GetPartnerViitenumber(int partId)
{
    if (partId == 0) return QString();
    QString number;
    {
        // The inner block lets the guard close quCalcQuery before the number is generated and
        // stored.
        auto closeQuery = rtl::onScopeExit([this] { quCalcQuery.Close(); });
        db::Query &q = LookupCalcQuery(quCalcQuery,
            QStringLiteral("SELECT PART_ID, VIITENUMBER FROM PARTNER where PART_ID = :PART_ID"),
            { { QStringLiteral("PART_ID"), partId } });
        if (q.IsEmpty()) return QString();
        const db::Field *f = q.FieldByName(QStringLiteral("VIITENUMBER"));
        number = f->IsNull() ? QString() : TrimBlanksAndControls(f->AsString());
    }
    if (!number.isEmpty()) return number;
    number = Main.Finance->GenerateReferenceNumber();
    if (number.isEmpty()) return QString();
    db::SqlStatement store(&trKanne);
    trKanne.ensureStarted();
    store.setSQL(QStringLiteral("UPDATE PARTNER SET VIITENUMBER = :VIITENUMBER where PART_ID = :PART_ID"));
    store.ParamByName(QStringLiteral("VIITENUMBER")).setValue(number);
    store.ParamByName(QStringLiteral("PART_ID")).setValue(partId);
    store.ExecQuery();
    store.Close();
    Main.Finance->FindOrCreateReferenceByCustomerRef(number, 0, partId, QString(), trKanne, QString(), true);
    return number;
}

// Serves the contract from LepValList and queries it only on the first request. Id 0 means no
// contract and gives null, whereas an id not found in state 0 or 4 raises EAppError, so the
// getters below can throw as well. The caller receives the cached record itself, and a change to
// it shows in later lookups.
std::shared_ptr<kanne::LepValBuf> TdmKanne::GetLepingValuutad(int lepingId)
{
    if (lepingId == 0) return nullptr;
    for (const auto &cached : LepValList)
        if (cached->LepingId == lepingId) return cached;
    auto closeQuery = rtl::onScopeExit([this] { quCalcQuery.Close(); });
    db::Query &q = LookupCalcQuery(quCalcQuery,
        QStringLiteral("SELECT LEPING_ID, GRAAF_VAL, ARV_VAL, VIITE_NR, ON_TARBIJAKREDIIT FROM LEPING_ISE "
                       "WHERE STATE IN (0, 4) AND LEPING_ID = :LEPING_ID"),
        { { QStringLiteral("LEPING_ID"), lepingId } });
    if (q.IsEmpty())
        throw EAppError(
            _(QStringLiteral("Ei leia lepingut, ID:")) + QLatin1Char(' ') + QString::number(lepingId));
    auto record = std::make_shared<kanne::LepValBuf>();
    // Loaded before it is added to the list, so a failure while reading leaves no half-filled
    // record in the cache.
    record->LoadFromRow(&q);
    LepValList.push_back(record);
    return record;
}

QString TdmKanne::GetLepingArvVal(int lepingId)
{
    const auto leping = GetLepingValuutad(lepingId);
    return leping ? leping->ArvVal : QString();
}

QString TdmKanne::GetLepingGraafVal(int lepingId)
{
    const auto leping = GetLepingValuutad(lepingId);
    return leping ? leping->GraafVal : QString();
}

QString TdmKanne::GetLepingViitenr(int lepingId)
{
    const auto leping = GetLepingValuutad(lepingId);
    return leping ? leping->ViiteNr : QString();
}

int TdmKanne::GetLepingTarbijakrediit(int lepingId)
{
    const auto leping = GetLepingValuutad(lepingId);
    return leping ? leping->OnTarbijakrediit : 0;
}

QString TdmKanne::GetLaduRiikKood(int laduId)
{
    const auto ladu = GetOmaLaduData(laduId);
    if (ladu && !ladu->RiigiKood.isEmpty()) return ladu->RiigiKood;
    return Main.GetCompanyCountryCode();
}

// Without a date the entry's date decides. The company's number is used for laduId 0 or below, for
// an unknown warehouse and for one that has no number of its own.
QString TdmKanne::GetLaduKMRegNr(int laduId, rtl::TDateTime kuup)
{
    const int day = LookupDay(kuup == 0 ? GetKandeKuup(0) : kuup);
    if (laduId > 0) {
        const auto ladu = GetOmaLaduData(laduId);
        // A warehouse with a number of its own never falls back to the
        // company's, also where its own is not valid on the day.
        if (ladu && !TrimBlanksAndControls(ladu->KMRegNr).isEmpty())
            return ValidVatNumber(ladu->KMRegNr, ladu->KMRegKuup, ladu->KMRegKustutKuup, day);
    }
    return ValidVatNumber(Main.Company.KMREGNR, Main.Company.KMREG_KUUP, Main.Company.KMREG_KUSTUT_KUUP, day);
}

// Goes from the most specific to the most general: the partner's location, the partner, then the
// company's country. Only when neither id is given is the answer empty, so an unknown partner is
// treated as being in the company's country.
QString TdmKanne::GetPartnerRiikKood(int partId, int kohtId)
{
    if (partId <= 0 && kohtId <= 0) return QString();
    if (kohtId > 0)
        if (const auto koht = GetPartKohtData(kohtId); koht && !koht->RiigiKood.isEmpty())
            return koht->RiigiKood;
    if (partId > 0)
        if (const auto partner = GetPartnerData(partId); partner) {
            const QString riik = TrimBlanksAndControls(partner->Values.countryCode);
            if (!riik.isEmpty()) return riik;
        }
    return Main.GetCompanyCountryCode();
}

QString TdmKanne::GetPartnerKMRegNr(int partId, int kohtId, rtl::TDateTime kuup)
{
    const int day = LookupDay(kuup == 0 ? GetKandeKuup(0) : kuup);
    if (kohtId > 0) {
        const auto koht = GetPartKohtData(kohtId);
        // A location with its own number decides alone: if that was deleted on day 200, day 200
        // gives an empty string even when the partner's number is still valid.
        if (koht && !TrimBlanksAndControls(koht->KMRegNr).isEmpty())
            return ValidVatNumber(koht->KMRegNr, koht->KMRegKuup, koht->KMRegKustutKuup, day);
    }
    if (partId <= 0) return QString();
    const auto partner = GetPartnerData(partId);
    if (!partner) return QString();
    const TdmOtsija::TPartnerData &p = partner->Values;
    return ValidVatNumber(p.vatNumber, p.vatRegistered, p.vatDeregistered, day);
}

// The contract's list takes precedence and the partner's is consulted only while list is still 0.
// Replacement and previous lists count only where the base list is set. A zero kuup is not
// replaced by the entry's date here; it is evaluated as day 0.
int TdmKanne::GetHinnakiriID(int partId, int lepingId, rtl::TDateTime kuup)
{
    const int day = LookupDay(kuup);
    int list = 0;
    if (lepingId > 0)
        if (const auto leping = GetLepingData(lepingId); leping && leping->HkId > 0)
            list = PriceListOnDay(leping->HkId, leping->AsendusHkId, LookupDay(leping->AsendusHkAlates),
                leping->EelmHkId, LookupDay(leping->EelmAsendusHkAlates), day);
    if (list == 0 && partId > 0)
        if (const auto partner = GetPartnerData(partId); partner && partner->Values.priceList > 0) {
            const TdmOtsija::TPartnerData &p = partner->Values;
            list = PriceListOnDay(p.priceList, p.replacingPriceList, LookupDay(p.replacedFrom),
                p.previousPriceList, LookupDay(p.previousReplacedFrom), day);
        }
    return list;
}

double TdmKanne::GetPartnerSoodustus(int partId, int lepingId, rtl::TDateTime kuup)
{
    if (partId <= 0) return 0;
    const auto partner = GetPartnerData(partId);
    if (!partner) return 0;
    const int day = LookupDay(kuup);
    // The default discount stored with the partner is enough when there is no contract and the day
    // is today or not given; other combinations need the finder's calculation.
    if (lepingId == 0 && (day == 0 || day == LookupDay(QDate::currentDate())))
        return partner->Values.defaultDiscount;
    // The partner record remembers one result only, so both day and contract must match. Asking
    // for another day overwrites it.
    if (partner->SoodustusKnown && partner->SoodustusPaev == day && partner->SoodustusLeping == lepingId)
        return partner->Soodustus;
    if (!dmOtsija) return 0;
    const double soodustus = dmOtsija->GetPartnerSoodustus(partId, rtl::toQDate(day), lepingId, trKanne);
    // Stored after the finder has answered, so an exception there leaves the earlier remembered
    // result intact.
    partner->SoodustusKnown = true;
    partner->SoodustusPaev = day;
    partner->SoodustusLeping = lepingId;
    partner->Soodustus = soodustus;
    return soodustus;
}

// Warehouses already in the cache are searched first for the rate, and the finder is asked only if
// none carries the code.
double TdmKanne::GetMyygiMaksuMaar(const QString &mmKood)
{
    const QString kood = TrimBlanksAndControls(mmKood);
    if (OmaLaduCache)
        if (const auto ladu
            = OmaLaduCache->FindFirst([&kood](const kanne::OmaLaduData &l) { return l.MMKood == kood; }))
            return ladu->MMMaar;
    return dmOtsija ? dmOtsija->GetMyygiMaksuMaar(mmKood, trKanne) : 0;
}

int TdmKanne::GetSeotudPartnerLiik(int partId, rtl::TDateTime kuup)
{
    if (partId <= 0) return 0;
    // The time is cut off so that the last day counts in full: 45000.6 becomes day 45000 and still
    // matches a relation whose SEOTUD_KUNI is that day. A null limit leaves that side open, and of
    // several matches the lowest PART_SEOTUS_ID wins.
    const QDate day = rtl::toQDate(LookupDay(kuup));
    auto closeQuery = rtl::onScopeExit([this] { quCalcQuery.Close(); });
    db::Query &q = LookupCalcQuery(quCalcQuery,
        QStringLiteral("SELECT FIRST 1 SEOTUSELIIK_ID FROM PART_SEOTUS WHERE PART_ID = :PART_ID "
                       "AND (SEOTUD_ALATES IS NULL OR SEOTUD_ALATES <= :KUUP) "
                       "AND (SEOTUD_KUNI IS NULL OR SEOTUD_KUNI >= :KUUP) ORDER BY PART_SEOTUS_ID"),
        { { QStringLiteral("PART_ID"), partId }, { QStringLiteral("KUUP"), day } });
    if (q.IsEmpty()) return 0;
    return q.FieldByName(QStringLiteral("SEOTUSELIIK_ID"))->AsInteger();
}

// Looks in the cached partners, then in the cached accounts, and goes to the finder last, since
// that search may need the database.
int TdmKanne::GetAllkontoPartID(int allkontoNr)
{
    if (allkontoNr < 1) return 0;
    if (PartnerCache) {
        const auto partner = PartnerCache->FindFirst([allkontoNr](const kanne::PartnerData &p) {
            const auto &allkontod = *p.PartKontoAllk;
            for (int i = 0; i < allkontod.Count(); ++i)
                if (allkontod[i]->Object->AllkontoNr == allkontoNr) return true;
            return false;
        });
        if (partner) return partner->Id;
    }
    // Cached accounts without a partner are passed over, so they do not end the search with 0
    // before the finder is asked.
    const auto info = AllkontoCache.FindFirst(
        [allkontoNr](const AllkontoInfoBuff &a) { return a.AllkontoNr == allkontoNr && a.PartId > 0; });
    if (info) return info->PartId;
    return dmOtsija ? dmOtsija->FindAllkontoPartner(allkontoNr, trKanne) : 0;
}

int TdmKanne::FindPartnerByExtID(const QString &text, bool byExtId)
{
    return dmOtsija ? dmOtsija->FindPartnerByExtID(text, trKanne, byExtId) : 0;
}
