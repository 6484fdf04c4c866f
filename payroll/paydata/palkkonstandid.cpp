/*
 * Reads payroll constants, tax rates and the facts of a person's card, and works back from a net
 * pay to its gross. Callers pass a TIsikuKaardiData that holds one person at a time; the getters
 * fill its groups on demand and read a dated group again when the day changes. Buffers inside
 * TPalgaKonstandid, switched by setPuhverdab, spare queries in runs over many persons.
 * ArvutaBrutoNetost combines the rates, the card and the tax-free income, and TIsikuteVead turns
 * one person's EAppError into a list entry, so that a batch goes on.
 */
#include "payroll/paydata/palkkonstandid.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/referencecaches.h"
#include "common/dbcore/tradelookups.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "payroll/paydata/maksuvabakuu.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <cmath>

namespace
{

QString dayText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// "%s" filled in order.
QString fill(QString text, const QStringList &values)
{
    // Each value takes the first placeholder still left, so the list must follow the order of the
    // message text. Values beyond the last placeholder are dropped.
    for (const QString &value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"));
        if (at < 0) break;
        text.replace(at, 2, value);
    }
    return text;
}

// Getters take an invalid date to mean that none is set, for example an open end.
QDate dateOrNull(const db::SqlStatement &s, int column)
{
    return s.IsNull(column) ? QDate() : s.AsDate(column);
}

// The person's card, rates and steps are read again for every person of a
// run: their statements are kept prepared on the attachment
// (setKeepPrepared), not prepared anew each time.

// The statement's cursor is closed however the reading ends.
struct TCursor {
    // Holds a reference, so it is declared after its statement and destroyed before it.
    db::SqlStatement &s;
    ~TCursor() { s.Close(); }
};

} // namespace

// --- the cache --------------------------------------------------------------------------------

void TIsikuKaardiData::Reset()
{
    // These marks decide what is read again: Yldandmed stands for the undated fields, KaartKuupaev
    // for the dated card, and the TvPens dates for the pension share. The load methods test the
    // marks, not the values.
    IKId = 0;
    Yldandmed = false;
    ProjektId = 0;
    LepingId = 0;
    KaartKuupaev = QDate();
    TvPensAlgus = QDate();
    TvPensLopp = QDate();
    ResetTmMaarad();
}

void TIsikuKaardiData::ResetTmMaarad()
{
    // TmKuupaev is the day the steps were read for, TmAlates the day from which the row found
    // applies. LoadIsikuTmMaarad starts with this reset, so a person without steps is left with
    // zeros and not with the steps of an earlier day.
    TmKuupaev = QDate();
    TmLeitud = false;
    TmAlates = QDate();
    TmPiirPerLiik = -1;
    TmMaar.fill(0);
    TmPiir.fill(0);
}

// --- constants and rates ----------------------------------------------------------------------

TPalgaKonstandid::TPalgaKonstandid(TdmTooPalkFirma &palk)
    : m_palk(palk)
    , m_palgaKonst(&palk.trTooPalkFirma)
{
    // Takes the newest value in force on the day. The statement is a member, prepared at its first
    // use in GetPalgaKonst and then run again with new parameters.
    m_palgaKonst.setSQL(QStringLiteral("select first 1 VAARTUS, VAL_KOOD from PALGA_KONST "
                                       "where KONST_SYSNIMI = :KOOD and KEHTIV_ALATES <= :KUUP "
                                       "order by KEHTIV_ALATES desc"));
}

TPalgaKonstandid::~TPalgaKonstandid() = default;

// The id leads the text, so a message still tells who is meant when the card or the name is
// missing. The name is that of the newest card version.
QString TPalgaKonstandid::IsikuNimi(int personId)
{
    db::SqlStatement s(&m_palk.trTooPalkFirma);
    m_palk.trTooPalkFirma.ensureStarted();
    s.setSQL(QStringLiteral("select first 1 EESNIMI, PERENIMI from ISIKU_KAARDID where I_K_ID = :I_K_ID "
                            "order by VERSIOON desc"));
    s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(personId);
    s.ExecQuery();
    TCursor closer { s };
    QString name = QString::number(personId);
    if (!s.Eof()) {
        const QString full = (s.AsString(0).trimmed() + QLatin1Char(' ') + s.AsString(1).trimmed()).trimmed();
        if (!full.isEmpty()) name += QLatin1Char(' ') + full;
    }
    return name;
}

// Does not return: callers go on after it as if the value had been found. personId 0 stands for no
// person and leaves the name out; otherwise the name costs a query.
void TPalgaKonstandid::fail(const QString &message, int personId, const QString &code, const QDate &date)
{
    QString text = message;
    if (personId != 0)
        text += QStringLiteral(" (") + _(QStringLiteral("isik")) + QLatin1Char(' ') + IsikuNimi(personId)
            + QLatin1Char(')');
    throw EPalgaKonstViga(text, personId, code, date);
}

// While buffering is on, a constant or card changed in the database goes unnoticed once it has
// been buffered; switching off drops everything. The request counters go too, so the next batch
// starts counting from zero.
void TPalgaKonstandid::setPuhverdab(bool on)
{
    if (!on) {
        m_konstPuhver.clear();
        m_maksuPuhver.clear();
        m_kaardidPuhver.clear();
        m_kaardidKusitud.clear();
    }
    m_puhverdab = on;
}

// A missing constant throws whether or not found is given. The amount is converted to the wanted
// currency, or to the day's base currency when none is named; one stored without a currency is
// returned as it is.
double TPalgaKonstandid::GetPalgaKonst(
    const QString &code, bool *found, const QString &currency, const QDate &date, int personId)
{
    double value = 0;
    QString stored;
    // The currency is left out of the key because the amount is kept in its stored currency and
    // converted at each call. The separator keeps the code and the day from running together.
    const QString key = m_puhverdab ? code + QChar(0x1f) + QString::number(date.toJulianDay()) : QString();
    const auto kept = m_puhverdab ? m_konstPuhver.constFind(key) : m_konstPuhver.constEnd();
    if (kept != m_konstPuhver.constEnd()) {
        value = kept->value;
        stored = kept->currency;
    } else {
        m_palk.trTooPalkFirma.ensureStarted();
        if (!m_palgaKonst.Prepared()) m_palgaKonst.Prepare();
        m_palgaKonst.ParamByName(QStringLiteral("KOOD")).setAsString(code);
        m_palgaKonst.ParamByName(QStringLiteral("KUUP")).setAsDate(date);
        m_palgaKonst.ExecQuery();
        TCursor closer { m_palgaKonst };
        if (m_palgaKonst.Eof()) {
            if (found) *found = false;
            fail(fill(_(QStringLiteral("Ei leia '%s' palgamäära '%s'")), { dayText(date), code }), personId,
                code, date);
        }
        value = m_palgaKonst.AsFloat(0);
        stored = m_palgaKonst.AsString(1).trimmed();
        if (m_puhverdab) m_konstPuhver.insert(key, { value, stored });
    }
    // Zero is the same in any currency, so no exchange rate is looked up for it.
    if (value != 0) {
        const QString wanted
            = currency.trimmed().isEmpty() ? m_palk.GetBaasValuuta(date) : currency.trimmed();
        if (!stored.isEmpty() && stored != wanted)
            value = RoundMoney(value * m_palk.GetKursiSuhe(stored, wanted, true, date));
    }
    if (found) *found = true;
    return value;
}

// The found pointer decides what a missing rate does: with it the method throws, without it the
// result is quietly 0.
double TPalgaKonstandid::GetMaksuMaar(
    const QString &code, bool *found, const QString &currency, const QDate &date, int personId)
{
    bool here = false;
    // Unlike the key of GetPalgaKonst this one holds the currency, since the value kept is the one
    // returned for that currency. Misses are not kept.
    const QString key = m_puhverdab
        ? code + QChar(0x1f) + QString::number(date.toJulianDay()) + QChar(0x1f) + currency.trimmed()
        : QString();
    const auto kept = m_puhverdab ? m_maksuPuhver.constFind(key) : m_maksuPuhver.constEnd();
    double value = 0;
    if (kept != m_maksuPuhver.constEnd()) {
        value = *kept;
        here = true;
    } else {
        value = m_palk.Main().Caches->GetTaxConstantValue(code, &here, date, currency);
        if (here && m_puhverdab) m_maksuPuhver.insert(key, value);
    }
    if (found) {
        *found = here;
        if (!here)
            fail(fill(_(QStringLiteral("Ei leia '%s' maksumäära '%s'")), { dayText(date), code }), personId,
                code, date);
    }
    return here ? value : 0;
}

// GetMaksuMaar is called for its check alone: given a found pointer, it throws for a code without
// a rate. The value comes from the query below, which can tell NULL from 0 and runs at each call,
// past the buffers.
double TPalgaKonstandid::amount(const QString &code, const QDate &date, int personId)
{
    bool found = false;
    GetMaksuMaar(code, &found, QString(), date, personId);
    // The row is there; an empty value would read as 0 and silently change
    // the tax-free income.
    TdmTolvarMainData &main = m_palk.Main();
    db::SqlStatement s(&main.TradeLookups->trMaksustamine);
    s.setKeepPrepared(true);
    main.TradeLookups->trMaksustamine.ensureStarted();
    s.setSQL(QStringLiteral("select first 1 VAARTUS from MAKSU_KONSTANDID where MAKSU_KONST_KOOD = :KOOD "
                            "and KEHTIV_ALATES <= :KUUP order by KEHTIV_ALATES desc"));
    s.ParamByName(QStringLiteral("KOOD")).setAsString(code);
    s.ParamByName(QStringLiteral("KUUP")).setAsDate(date);
    s.ExecQuery();
    TCursor closer { s };
    if (s.Eof() || s.IsNull(0))
        fail(fill(_(QStringLiteral("Maksumäär '%s' on kuupäeval %s määramata")), { code, dayText(date) }),
            personId, code, date);
    return s.AsFloat(0);
}

// After the conversion a rate must be at least 0 and below 1: 22 becomes 0.22 and passes, while
// 100 becomes 1 and is refused, as is a stored 1. ArvutaBrutoNetost divides by 1 - T and depends
// on this.
double TPalgaKonstandid::rate(const QString &code, const QDate &date, int personId)
{
    double value = amount(code, date, personId);
    // Rates are kept as fractions; a database from before that may still
    // hold one in percent, and no rate reaches 100 %: above one is a
    // percentage.
    if (value > 1) value /= 100;
    if (value < 0 || value >= 1)
        fail(fill(_(QStringLiteral("Maksumäär '%s' on kuupäeval %s lubamatu: %s")),
                 { code, dayText(date), QString::number(value) }),
            personId, code, date);
    return value;
}

// --- the person's card ------------------------------------------------------------------------

void TPalgaKonstandid::forPerson(int personId, TIsikuKaardiData &cache)
{
    // Has to come before any comparison of dates: two persons may be asked for on the same day,
    // and the date alone would let the second get the first one's card. One cache used for persons
    // in turn is read again at each change.
    if (cache.IKId != personId) {
        cache.Reset();
        cache.IKId = personId;
    }
}

// Takes the newest version of the card whatever the day; the getters compare the validity dates
// stored in it with the day they are asked about.
void TPalgaKonstandid::LoadIsikuKaart(int personId, TIsikuKaardiData &cache)
{
    cache.IKId = personId;
    db::SqlStatement s(&m_palk.trTooPalkFirma);
    s.setKeepPrepared(true);
    m_palk.trTooPalkFirma.ensureStarted();
    s.setSQL(
        QStringLiteral("select first 1 KOG_PENS_ALATES, KOG_PENS_ERI_1, KOG_PENS_KUNI, PENSIONAR_ALATES, "
                       "OBJKL_KOOD, PROJEKT_ID, LEPING_ID, KOG_PENS_ERI_2, SYNNIAEG from ISIKU_KAARDID "
                       "where I_K_ID = :I_K_ID order by VERSIOON desc"));
    s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(personId);
    s.ExecQuery();
    TCursor closer { s };
    // Without a card the group stays unread, so the next getter asks again.
    if (s.Eof()) return;
    cache.KogPensAlates = dateOrNull(s, 0);
    cache.KogPensEri1 = s.AsInteger(1);
    cache.KogPensKuni = dateOrNull(s, 2);
    cache.PensionarAlates = dateOrNull(s, 3);
    cache.ObjklKood = s.AsString(4).trimmed();
    cache.ProjektId = s.AsInteger(5);
    cache.LepingId = s.AsInteger(6);
    cache.KogPensEri2 = s.AsInteger(7);
    cache.Synniaeg = dateOrNull(s, 8);
    cache.Yldandmed = true;
}

void TPalgaKonstandid::loadUndated(int personId, TIsikuKaardiData &cache)
{
    forPerson(personId, cache);
    if (!cache.Yldandmed) LoadIsikuKaart(personId, cache);
}

namespace
{
// A batch asking this many persons' cards at one day reads them all at once
// instead: a run over a few persons of a large company does not read
// everyone's.
constexpr int KaarteEnneKoiki = 16;
}

// What a batch read of every person's card at the day, read when it has
// asked for enough of them one by one; false when it was not read (yet).
bool TPalgaKonstandid::kaartPuhvrist(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    if (!m_puhverdab || personId == 0 || !date.isValid()) return false;
    const qint64 day = date.toJulianDay();
    auto kaardid = m_kaardidPuhver.constFind(day);
    if (kaardid == m_kaardidPuhver.constEnd()) {
        // Counts requests for a day, not distinct persons: the first 15 return false and are read
        // singly, the 16th reads all the cards, and later ones are answered from that result.
        if (++m_kaardidKusitud[day] < KaarteEnneKoiki) return false;
        QHash<int, TKaartKuupaeval> koik;
        db::SqlStatement s(&m_palk.trTooPalkFirma);
        m_palk.trTooPalkFirma.ensureStarted();
        // Each person's newest version in force at the day comes first.
        s.setSQL(
            QStringLiteral("select I_K_ID, ISIKU_SEOS_LIIK, ON_RESIDENT, TOOKOHT_RIIGIS, JUHATUSE_LIIGE, "
                           "NOUKOGU_LIIGE, OSALUSE_MAAR, OSALISE_TOOAJA_MAAR, A1_E101_TOEND_RIIGI_KOOD "
                           "from ISIKU_KAARDID where MUUDAT_JOUST_ALATES <= :KUUP "
                           "order by I_K_ID, VERSIOON desc"));
        s.ParamByName(QStringLiteral("KUUP")).setAsDate(date);
        s.ExecQuery();
        TCursor closer { s };
        for (; !s.Eof(); s.Next()) {
            const int isik = s.AsInteger(0);
            // Rows come with the highest VERSIOON first within a person, so the first row is the
            // one to keep and the rest are older.
            if (koik.contains(isik)) continue;
            // The values are positional and must follow the fields of TKaartKuupaeval. Zero
            // becomes 1 for the employer's share just as in LoadIsikuKaartKuupaeval; if the two
            // differed, a person's figures would depend on the size of the batch.
            koik.insert(isik,
                { s.AsInteger(1), s.AsInteger(2), s.AsInteger(3), s.AsInteger(4), s.AsInteger(5),
                    s.AsFloat(6), s.AsFloat(7) == 0 ? 1 : s.AsFloat(7), s.AsString(8).trimmed() });
        }
        kaardid = m_kaardidPuhver.insert(day, std::move(koik));
    }
    const auto kaart = kaardid->constFind(personId);
    if (kaart == kaardid->constEnd()) return false; // the statement says why
    cache.IKId = personId;
    cache.IsikuSeosLiik = kaart->isikuSeosLiik;
    cache.OnResident = kaart->onResident;
    cache.TookohtRiigis = kaart->tookohtRiigis;
    cache.JuhatuseLiige = kaart->juhatuseLiige;
    cache.NoukoguLiige = kaart->noukoguLiige;
    cache.OsaluseMaar = kaart->osaluseMaar;
    cache.OsaliseTooajaMaar = kaart->osaliseTooajaMaar;
    cache.A1E101RiigiKood = kaart->a1E101RiigiKood;
    cache.KaartKuupaev = date;
    return true;
}

// Reads the newest version whose MUUDAT_JOUST_ALATES has been reached. It and kaartPuhvrist fill
// the same fields, so a field added to one is needed in the other. personId 0 gets zeros without
// an error; any other id without a card in force throws.
void TPalgaKonstandid::LoadIsikuKaartKuupaeval(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    if (kaartPuhvrist(personId, cache, date)) return;
    cache.IKId = personId;
    db::SqlStatement s(&m_palk.trTooPalkFirma);
    s.setKeepPrepared(true);
    m_palk.trTooPalkFirma.ensureStarted();
    s.setSQL(QStringLiteral("select first 1 ISIKU_SEOS_LIIK, ON_RESIDENT, TOOKOHT_RIIGIS, JUHATUSE_LIIGE, "
                            "NOUKOGU_LIIGE, OSALUSE_MAAR, OSALISE_TOOAJA_MAAR, A1_E101_TOEND_RIIGI_KOOD "
                            "from ISIKU_KAARDID where I_K_ID = :I_K_ID and MUUDAT_JOUST_ALATES <= :KUUP "
                            "order by VERSIOON desc"));
    s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(personId);
    s.ParamByName(QStringLiteral("KUUP")).setAsDate(date);
    s.ExecQuery();
    TCursor closer { s };
    if (s.Eof()) {
        cache.IsikuSeosLiik = cache.OnResident = cache.TookohtRiigis = cache.JuhatuseLiige
            = cache.NoukoguLiige = 0;
        cache.OsaluseMaar = cache.OsaliseTooajaMaar = 0;
        cache.A1E101RiigiKood.clear();
        if (personId != 0)
            throw EPalgaKonstViga(fill(_(QStringLiteral("Ei leia kehtivat isikukaarti: ID %s, kuupäev %s")),
                                      { QString::number(personId), dayText(date) }),
                personId, QString(), date);
    } else {
        cache.IsikuSeosLiik = s.AsInteger(0);
        cache.OnResident = s.AsInteger(1);
        cache.TookohtRiigis = s.AsInteger(2);
        cache.JuhatuseLiige = s.AsInteger(3);
        cache.NoukoguLiige = s.AsInteger(4);
        cache.OsaluseMaar = s.AsFloat(5);
        // A share of 0 on the card is read as the full share, 1.
        cache.OsaliseTooajaMaar = s.AsFloat(6) == 0 ? 1 : s.AsFloat(6);
        cache.A1E101RiigiKood = s.AsString(7).trimmed();
    }
    cache.KaartKuupaev = date;
}

void TPalgaKonstandid::loadDated(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    forPerson(personId, cache);
    // The validity test is for a null date, which would equal the null KaartKuupaev of a card not
    // read yet and let the getters return fields that were not filled.
    if (cache.KaartKuupaev != date || !cache.KaartKuupaev.isValid())
        LoadIsikuKaartKuupaeval(personId, cache, date);
}

// Both end days count, and no end date means still joined. With 1 January to 30 June on the card,
// 30 June gives 1 and 1 July gives 0.
int TPalgaKonstandid::GetKogumPension(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    loadUndated(personId, cache);
    const bool joined = cache.KogPensAlates.isValid() && cache.KogPensAlates <= date
        && (!cache.KogPensKuni.isValid() || cache.KogPensKuni >= date);
    return joined ? 1 : 0;
}

int TPalgaKonstandid::GetKogumPensAvald2010(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    // The call also loads the card, so it has to come before KogPensEri1 is read. Outside the
    // joined time the stored value is ignored.
    return GetKogumPension(personId, cache, date) ? cache.KogPensEri1 : 0;
}

int TPalgaKonstandid::GetKogumPensAvald2014(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    return GetKogumPension(personId, cache, date) ? cache.KogPensEri2 : 0;
}

// Counts from the start date on, without an end. tootajaMaarad uses it to leave out the
// contribution of tax kind 0003.
int TPalgaKonstandid::GetOnPensionar(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    loadUndated(personId, cache);
    return cache.PensionarAlates.isValid() && cache.PensionarAlates <= date ? 1 : 0;
}

int TPalgaKonstandid::GetIsikuVanus(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    loadUndated(personId, cache);
    const QDate &born = cache.Synniaeg;
    if (!born.isValid()) return 0;
    int age = date.year() - born.year();
    if (born.month() < date.month()) {
        ++age;
    } else if (born.month() == date.month()) {
        int birthDay = born.day();
        // Born on 29 February: in a common year the birthday is the 28th.
        if (birthDay == 29 && date.month() == 2 && !QDate::isLeapYear(date.year())) birthDay = 28;
        if (date.day() >= birthDay) ++age;
    }
    return age;
}

QString TPalgaKonstandid::GetIsikuObjklKood(int personId, TIsikuKaardiData &cache)
{
    loadUndated(personId, cache);
    return cache.ObjklKood;
}

QString TPalgaKonstandid::GetIsikuProjektId(int personId, TIsikuKaardiData &cache)
{
    loadUndated(personId, cache);
    // Ids below 1 mean that no project is set and give an empty text instead of "0".
    return cache.ProjektId >= 1 ? QString::number(cache.ProjektId) : QString();
}

QString TPalgaKonstandid::GetIsikuLepingId(int personId, TIsikuKaardiData &cache)
{
    loadUndated(personId, cache);
    return cache.LepingId >= 1 ? QString::number(cache.LepingId) : QString();
}

int TPalgaKonstandid::GetIsikSeosLiik(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    // The dated getters share a single remembered day, so a caller that alternates between two
    // days on one cache has the card loaded at each change.
    loadDated(personId, cache, date);
    return cache.IsikuSeosLiik;
}

int TPalgaKonstandid::GetOnResident(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    loadDated(personId, cache, date);
    return cache.OnResident;
}

int TPalgaKonstandid::GetTookohtRiigis(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    loadDated(personId, cache, date);
    return cache.TookohtRiigis;
}

int TPalgaKonstandid::GetJuhatuseLiige(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    loadDated(personId, cache, date);
    return cache.JuhatuseLiige;
}

int TPalgaKonstandid::GetNoukoguLiige(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    loadDated(personId, cache, date);
    return cache.NoukoguLiige;
}

double TPalgaKonstandid::GetOsaluseMaar(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    loadDated(personId, cache, date);
    return cache.OsaluseMaar;
}

double TPalgaKonstandid::GetTooajaMaar(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    loadDated(personId, cache, date);
    return cache.OsaliseTooajaMaar;
}

// Finds the getter that belongs to a variable's name. An unknown name gives 0 with found false, so
// the caller has to look at found to tell it from a real 0.
double TPalgaKonstandid::GetIsikuMuutuja(
    const QString &name, int personId, TIsikuKaardiData &cache, const QDate &date, bool &found)
{
    using Dated = int (TPalgaKonstandid::*)(int, TIsikuKaardiData &, const QDate &);
    // The table takes getters of one signature that return int; GetOsaluseMaar returns a double
    // and so has its own test after the loop.
    static const std::pair<const char *, Dated> byPersonDate[] = {
        { "ISIKUL_KOGUM_PENSION", &TPalgaKonstandid::GetKogumPension },
        { "ISIKUL_KOGUM_PENS_AVALD_2010", &TPalgaKonstandid::GetKogumPensAvald2010 },
        { "ISIKUL_KOGUM_PENS_AVALD_2014_2017", &TPalgaKonstandid::GetKogumPensAvald2014 },
        { "ISIK_ON_PENSIONAR", &TPalgaKonstandid::GetOnPensionar },
        { "ISIKU_VANUS_A", &TPalgaKonstandid::GetIsikuVanus },
        { "ISIK_SEOS_LIIK", &TPalgaKonstandid::GetIsikSeosLiik },
        { "ISIK_ON_RESIDENT", &TPalgaKonstandid::GetOnResident },
        { "ISIK_ON_TOOKOHT_RIIGIS", &TPalgaKonstandid::GetTookohtRiigis },
        { "ISIK_ON_JUHATUSE_LIIGE", &TPalgaKonstandid::GetJuhatuseLiige },
        { "ISIK_ON_NOUKOGU_LIIGE", &TPalgaKonstandid::GetNoukoguLiige },
    };
    // Set before the search, because a match returns straight from the loop.
    found = true;
    for (const auto &[varName, getter] : byPersonDate)
        if (name == QLatin1String(varName)) return (this->*getter)(personId, cache, date);
    if (name == QLatin1String("ISIKU_OSALUSE_MAAR")) return GetOsaluseMaar(personId, cache, date);
    found = false;
    return 0;
}

QString TPalgaKonstandid::GetA1E101RiigiKood(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    loadDated(personId, cache, date);
    return cache.A1E101RiigiKood;
}

// Gives the share of the period's calendar days that fall both within a row of
// ISIK_TOOVOIMETUS_PENS and within the employment. The period's end comes before its start in the
// parameters. For April, a row from the 16th with no end gives 15 / 30 = 0.5; if the employment
// ended on the 20th, it gives 5 / 30.
double TPalgaKonstandid::GetToovoimetPensOsa(
    int personId, TIsikuKaardiData &cache, const QDate &periodEnd, const QDate &periodStart)
{
    forPerson(personId, cache);
    // One period is remembered; asking for another replaces it.
    if (cache.TvPensAlgus.isValid() && cache.TvPensAlgus == periodStart && cache.TvPensLopp == periodEnd)
        return cache.TvPensOsa;
    cache.TvPensAlgus = periodStart;
    cache.TvPensLopp = periodEnd;
    cache.TvPensOsa = 0;

    db::SqlStatement s(&m_palk.trTooPalkFirma);
    s.setKeepPrepared(true);
    m_palk.trTooPalkFirma.ensureStarted();
    s.setSQL(QStringLiteral(
        "select K.TOOSUHE_ALATES, K.TOOSUHTE_LOPP, P.ALATES_KUUP, P.KUNI_KUUP from ISIK_TOOVOIMETUS_PENS P "
        "join ISIKU_KAARDID K on K.I_K_ID = P.I_K_ID and K.VERSIOON = (select max(V.VERSIOON) from "
        "ISIKU_KAARDID V where V.I_K_ID = P.I_K_ID) "
        "where P.I_K_ID = :I_K_ID and P.ALATES_KUUP <= :LOPP and (P.KUNI_KUUP is null or P.KUNI_KUUP >= "
        ":ALGUS)"));
    s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(personId);
    s.ParamByName(QStringLiteral("ALGUS")).setAsDate(periodStart);
    s.ParamByName(QStringLiteral("LOPP")).setAsDate(periodEnd);
    s.ExecQuery();
    TCursor closer { s };
    qint64 days = 0;
    // The employment dates come from the newest card version and are the same in each row, so the
    // first row supplies them before the loop.
    const QDate employed = s.Eof() ? QDate() : dateOrNull(s, 0);
    const QDate left = s.Eof() ? QDate() : dateOrNull(s, 1);
    for (; !s.Eof(); s.Next()) {
        QDate from = std::max(s.AsDate(2), periodStart);
        if (employed.isValid() && from < employed) from = employed;
        QDate until = s.IsNull(3) ? periodEnd : std::min(s.AsDate(3), periodEnd);
        if (left.isValid() && left < until) until = left;
        // Both ends count, hence the added day. A row that lies outside the employment ends up
        // with until before from and adds nothing.
        if (until >= from) days += from.daysTo(until) + 1;
    }
    if (days > 0) cache.TvPensOsa = double(days) / double(periodStart.daysTo(periodEnd) + 1);
    return cache.TvPensOsa;
}

// --- income-tax steps -------------------------------------------------------------------------

void TPalgaKonstandid::LoadIsikuTmMaarad(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    cache.ResetTmMaarad();
    cache.IKId = personId;
    db::SqlStatement s(&m_palk.trTooPalkFirma);
    s.setKeepPrepared(true);
    m_palk.trTooPalkFirma.ensureStarted();
    s.setSQL(
        QStringLiteral("select first 1 TM_MAAR_1, TM_PIIR_1, TM_MAAR_2, TM_PIIR_2, TM_MAAR_3, TM_PIIR_3, "
                       "TM_MAAR_4, TM_PIIR_4, ALATES_KUUP, TM_PIIR_PER_LIIK from ISIKU_TM_MAARAD "
                       "where I_K_ID = :I_K_ID and ALATES_KUUP <= :KUUP order by ALATES_KUUP desc"));
    s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(personId);
    s.ParamByName(QStringLiteral("KUUP")).setAsDate(date);
    s.ExecQuery();
    TCursor closer { s };
    if (!s.Eof()) {
        cache.TmLeitud = true;
        // Rates and limits alternate in the select list: index i reads columns 2i and 2i + 1, so
        // the third step takes 4 and 5. A column put in front would shift these and the fixed 8
        // and 9 below.
        for (int i = 0; i < 4; ++i) {
            cache.TmMaar[i] = s.AsFloat(2 * i);
            cache.TmPiir[i] = s.AsFloat(2 * i + 1);
        }
        cache.TmAlates = s.AsDate(8);
        cache.TmPiirPerLiik = s.AsInteger(9);
    }
    // Set also when no row was found, so that a person without steps is not queried again for the
    // same day; TmLeitud tells the two cases apart.
    cache.TmKuupaev = date;
}

void TPalgaKonstandid::loadSteps(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    forPerson(personId, cache);
    if (!cache.TmKuupaev.isValid() || cache.TmKuupaev != date) LoadIsikuTmMaarad(personId, cache, date);
}

namespace
{

// 1 to 4, else -1.
int stepNumber(const QString &text)
{
    // The callers index TmMaar and TmPiir with the result less one, so this range check keeps them
    // within the four elements.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 4 ? n : -1;
}

} // namespace

// With country kind 0 or an invalid step, found stays as the caller set it, so it has to be
// initialised beforehand. A person without steps gives 0 with found true.
double TPalgaKonstandid::GetIsikuTmMaar(
    int personId, TIsikuKaardiData &cache, bool *found, const QString &step, const QDate &date)
{
    const int n = stepNumber(step);
    if (m_palk.Main().RegulationCountryKind == 0 || n < 0) return 0;
    loadSteps(personId, cache, date);
    if (found) *found = true;
    return cache.TmMaar[n - 1];
}

// Treats found and invalid steps as GetIsikuTmMaar does.
double TPalgaKonstandid::GetIsikuTmPiir(
    int personId, TIsikuKaardiData &cache, bool *found, const QString &step, const QDate &date)
{
    const int n = stepNumber(step);
    if (m_palk.Main().RegulationCountryKind == 0 || n < 0) return 0;
    loadSteps(personId, cache, date);
    if (found) *found = true;
    return cache.TmPiir[n - 1];
}

QDate TPalgaKonstandid::GetTmPiirPerAlgus(int personId, TIsikuKaardiData &cache, const QDate &date)
{
    if (m_palk.Main().RegulationCountryKind == 0) return QDate();
    loadSteps(personId, cache, date);
    // Missing steps are an error here, unlike in the two getters above, because there would be no
    // date to return.
    if (!cache.TmLeitud)
        throw EPalgaKonstViga(
            QStringLiteral("Isiku tulumaksuastmed kirjeldamata"), personId, QString(), date);
    // Kind 0 gives the day the steps took effect and kind 1 the first day of the month, so 17 May
    // gives 1 May. Any other kind gives a null date.
    if (cache.TmPiirPerLiik == 0) return cache.TmAlates;
    if (cache.TmPiirPerLiik == 1) return QDate(date.year(), date.month(), 1);
    return QDate();
}

// --- tax-free income and gross from net -------------------------------------------------------

bool TPalgaKonstandid::GetIsikuMaxMvTulu(int personId, double *maximum, const QDate &date)
{
    // Borrows a statement that belongs to the module, so a cursor left open on it is closed first.
    // A caller in the middle of reading sqlArvutaja2 would lose its place.
    db::SqlStatement &s = m_palk.sqlArvutaja2;
    m_palk.trTooPalkFirma.ensureStarted();
    s.Close();
    s.setSQL(QStringLiteral("select MAX_MV_TULU from ISIKU_MV_TULU where I_K_ID = :I_K_ID and "
                            "ALATES_KUUP <= :LOPP and (KUNI_KUUP is null or KUNI_KUUP >= :ALGUS)"));
    // Any overlap with the calendar month is enough: a row that starts on the 20th already counts
    // for a payment on the 5th.
    const QDate first(date.year(), date.month(), 1);
    s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(personId);
    s.ParamByName(QStringLiteral("ALGUS")).setAsDate(first);
    s.ParamByName(QStringLiteral("LOPP")).setAsDate(first.addMonths(1).addDays(-1));
    s.ExecQuery();
    TCursor closer { s };
    if (s.Eof()) return false;
    // A row without an amount gives -1, which differs both from a maximum of 0 and from having no
    // row at all, reported by the return value.
    if (maximum) *maximum = s.IsNull(0) ? -1 : s.AsFloat(0);
    return true;
}

// Works in two stages: a formula gives an approximate gross, then the cents around it are tried
// with the forward calculation until the net comes out. earlierNet is what the person already
// received in the same month, which has used up part of the tax-free income. result is written at
// the very end, so an exception leaves it unchanged.
double TPalgaKonstandid::ArvutaBrutoNetost(int personId, const QDate &payDate, double earlierNet,
    TBrutoNetostTulemus &result, const QString &payKind, double net)
{
    if (m_palk.Main().RegulationCountryKind != 0 || payDate.year() < 2014)
        throw EAppError(QStringLiteral("Not supported"));
    // From 2018 the tax-free income depends on the month's gross and on the person's own maximum.
    // For earlier years it is the fixed amount m and the maximum plays no part.
    const bool newRules = payDate.year() >= 2018;
    const QDate &d = payDate;

    double maximum = -1;
    bool taxFree = GetIsikuMaxMvTulu(personId, &maximum, d);
    // A maximum of 0 switches the tax-free income off, whereas -1, no amount given, later becomes
    // the general amount.
    if (newRules && taxFree && maximum == 0) taxFree = false;

    const TTootajaMaarad maarad = tootajaMaarad(personId, payKind, d);
    const QList<double> &withheld = maarad.withheld;
    const double T = maarad.T;
    const bool incomeTax = maarad.incomeTax;
    // The formula uses the sum of the rates, while baseOf rounds each contribution separately. The
    // sum must stay below 1, because grossOf divides by 1 - P.
    double P = 0;
    for (double r : std::as_const(withheld))
        P += r;
    if (P >= 1)
        fail(fill(_(QStringLiteral("Töötaja maksete määr on kuupäeval %s lubamatu: %s")),
                 { dayText(d), QString::number(P) }),
            personId, QString(), d);
    // Without income tax a tax-free amount has nothing to reduce.
    if (!incomeTax) taxFree = false;

    // The gross of a net with the tax-free income F taken before the tax.
    const auto grossOf
        = [&](double y, double F) { return RoundMoney((RoundMoney((y - F) / (1 - T)) + F) / (1 - P)); };
    // The base of the tax-free income: the gross less the insurance.
    const auto baseOf = [&](double g) {
        // Each contribution is rounded on its own, so the base can differ by a cent from g * (1 -
        // P). With rates 0.016 and 0.02, a gross of 100.40 loses 1.61 and 2.01 and leaves 96.78,
        // while 100.40 * 0.964 rounds to 96.79.
        double base = g;
        for (double r : std::as_const(withheld))
            base -= RoundMoney(g * r);
        return RoundMoney(base);
    };
    double m = 0;
    TKuuMvtPiirid piirid;
    if (taxFree) {
        m = KuuOsa(amount(QStringLiteral("AASTA_TMV_MIN"), d, personId));
        if (newRules && m > 0) {
            // The person's maximum can lower the general amount but not raise it.
            if (maximum <= -1 || maximum > m) maximum = m;
            // Between a gross of V and one of N the tax-free income falls in a straight line from
            // m to 0.
            const double V = KuuOsa(amount(QStringLiteral("AASTA_TMV_VAH"), d, personId));
            const double N = KuuOsa(amount(QStringLiteral("AASTA_TMV_NULL"), d, personId));
            // A step without a width has no slope: the formula below would
            // divide by zero.
            if (N == V)
                fail(fill(_(QStringLiteral("Maksuvaba tulu kahanemise ülempiir '%s' võrdub alampiiriga '%s' "
                                           "kuupäeval %s")),
                         { QStringLiteral("AASTA_TMV_NULL"), QStringLiteral("AASTA_TMV_VAH"), dayText(d) }),
                    personId, QStringLiteral("AASTA_TMV_NULL"), d);
            piirid = { m, V, N, maximum };
        }
    }
    // The tax-free income a month's gross s on base b gets, as the pay
    // order decides it.
    const auto monthsTaxFree = [&](double s, double b) {
        if (!taxFree || m <= 0) return 0.0;
        // The fixed amount, but no more than the base and not below zero.
        if (!newRules) return std::clamp(b, 0.0, m);
        return KuuMaksuvabaTulu(piirid, s, b, personId, d);
    };

    double F = 0, Ft = 0, Fe = 0;
    const bool earlier = earlierNet != 0;
    if (taxFree) {
        if (!newRules) {
            F = m;
        } else if (m > 0) {
            // Gross and tax-free income depend on each other. On the slope the tax-free income is
            // m * (N - gross) / (N - V), and grossOf gives the gross from the net y and that
            // income; put together, the income times this divisor equals (1 - P) * N - y / (1 -
            // T).
            const double divisor = (1 - P) * (piirid.Ylempiir - piirid.Alampiir) / m - 1 / (1 - T) + 1;
            if (divisor == 0)
                fail(fill(_(QStringLiteral("Maksuvaba tulu astmetega ei saa kuupäeval %s brutot arvutada")),
                         { dayText(d) }),
                    personId, QStringLiteral("AASTA_TMV_VAH"), d);
            // Solving the tax for the allowance finds it within a cent, but
            // rounding that solution can land on the other side of a half
            // cent from the pay order, which decides the allowance on the
            // gross: the gross found is given to the order's own function
            // until the two agree.
            const auto f = [&](double y) {
                // With m 500, V 1200, N 2100, T 0.2 and P 0.02 the divisor is 1.514, and a net of
                // 1200 gives (2058 - 1500) / 1.514 = 368.56. The clamp handles both flat parts: a
                // small net solves to more than the maximum, a large one to less than zero.
                double value = std::clamp(
                    RoundMoney(((1 - P) * piirid.Ylempiir - y / (1 - T)) / divisor), 0.0, maximum);
                // Nothing paid has no gross to decide on.
                if (y <= 0) return value;
                value = std::min(value, y);
                // Limited to four rounds, so a value that jumps between two neighbours cannot loop
                // for ever.
                for (int i = 0; i < 4; ++i) {
                    const double g = grossOf(y, value);
                    const double next = monthsTaxFree(g, baseOf(g));
                    if (next == value) break;
                    value = next;
                }
                return value;
            };
            F = f(net);
            // The month's whole net and the part already paid are solved separately, as the slope
            // applies to the month and not to a single payment.
            if (earlier) {
                Ft = f(net + earlierNet);
                Fe = f(earlierNet);
            }
        }
        if (F > net) F = net;
        if (earlier) {
            if (Ft > net + earlierNet) Ft = net + earlierNet;
            if (Fe > earlierNet) Fe = earlierNet;
            // This payment gets what the earlier one left: 300 for the whole month less 200
            // already used is 100. It can be negative, when the larger monthly gross allows less
            // than was already used.
            F = Ft - Fe;
        }
    }
    // With net 1000, F 500, T 0.2 and P 0.02: 500 / 0.8 = 625, plus 500 is 1125, and 1125 / 0.98
    // gives 1147.96.
    double gross = grossOf(net, F);

    // The formula rounds the insurance as one rate and the net has several
    // grosses; of the grosses next to the one found, the first whose pay
    // order leaves exactly the net is taken, with the tax-free income that
    // order gives it. The earlier payment of the month is the gross that
    // leaves its net alone.
    if (net >= 0 && earlierNet >= 0) {
        // The forward calculation: contributions off the gross, then tax on what the tax-free
        // income leaves. With an earlier payment that income is decided on both grosses together,
        // and the part belonging to the earlier one is subtracted.
        const auto orderNet = [&](double g, double earlierGross, double *taxFreeOut) {
            const double base = baseOf(g);
            double used = 0;
            if (earlierGross == 0)
                used = monthsTaxFree(g, base);
            else {
                const double earlierBase = baseOf(earlierGross);
                used = monthsTaxFree(earlierGross + g, earlierBase + base)
                    - monthsTaxFree(earlierGross, earlierBase);
            }
            if (taxFreeOut) *taxFreeOut = used;
            return RoundMoney(base - RoundMoney((base - used) * T));
        };
        const auto settle = [&](double y, double found, double earlierGross, double &taxFreeOut) {
            // Starts from the gross found and moves outwards, so the nearest fit wins and the
            // lower one on a tie. When none of the seven fits, the gross found is kept and
            // taxFreeOut stays as the formula left it.
            for (const int cents : { 0, -1, 1, -2, 2, -3, 3 }) {
                const double g = RoundMoney(found + cents * 0.01);
                double used = 0;
                // Cents are held as doubles, so equality is tested to within half a cent.
                if (std::fabs(orderNet(g, earlierGross, &used) - y) < 0.005) {
                    taxFreeOut = used;
                    return g;
                }
            }
            return found;
        };
        double earlierGross = 0;
        if (earlier) {
            double unused = 0;
            // Settled as the only payment of the month, with nothing before it. Its tax-free
            // income is not kept, because orderNet works it out again from the gross.
            earlierGross = settle(earlierNet, grossOf(earlierNet, Fe), 0, unused);
        }
        gross = settle(net, gross, earlierGross, F);
    }
    result.MaksuvabaTulu = F;
    return gross;
}

// The rates the pay kind's tax kinds withhold from the person on the day.
TPalgaKonstandid::TTootajaMaarad TPalgaKonstandid::tootajaMaarad(
    int personId, const QString &payKind, const QDate &d)
{
    TTootajaMaarad r;
    // A card cache of its own, shared by the tax kinds below, so the undated card is read once for
    // them all.
    TIsikuKaardiData person;
    person.Reset();
    // The pay kinds are the installation's, in the common database.
    db::Transaction &common = m_palk.Main().TradeLookups->trMaksustamine;
    db::SqlStatement s(&common);
    common.ensureStarted();
    s.setSQL(
        QStringLiteral("select M.ML_KOOD from TOOTASU_LIIGID_SISE S "
                       "join TOOTASU_LIIGID_TSD D on D.TOOTASU_LIIGID_TSD_KOOD = S.TOOTASU_LIIGID_TSD_KOOD "
                       "join TTL_TSD_ML M on M.TOOTASU_LIIGID_TSD_KOOD = S.TOOTASU_LIIGID_TSD_KOOD "
                       "where S.TOOTASU_LIIGID_KOOD = :KOOD"));
    s.ParamByName(QStringLiteral("KOOD")).setAsString(payKind.trimmed());
    s.ExecQuery();
    QStringList kinds;
    {
        // The block closes the cursor before any rate is looked up, since rate() runs its own
        // statements on this same transaction.
        TCursor closer { s };
        for (; !s.Eof(); s.Next())
            kinds << s.AsString(0).trimmed();
    }
    for (const QString &kind : kinds) {
        // 0001 sets the income tax rate; 0003 and 0004 add contributions taken off before that
        // tax. Other codes add nothing here.
        if (kind == QLatin1String("0001")) {
            r.incomeTax = true;
            r.T = rate(QStringLiteral("TULUMAKSU_MAAR"), d, personId);
        } else if (kind == QLatin1String("0003")) {
            if (!GetOnPensionar(personId, person, d))
                r.withheld << rate(QStringLiteral("TOOTUS_K_M_ISIK"), d, personId);
        } else if (kind == QLatin1String("0004")) {
            if (GetKogumPension(personId, person, d)) {
                double pension = 0;
                if (GetKogumPensAvald2014(personId, person, d) != 0)
                    pension = rate(QStringLiteral("KOGUM_P_M_ERI_2"), d, personId);
                // The general rate applies when the person has no KogPensEri2 and also when the
                // special rate is 0 on that day.
                if (pension == 0) pension = rate(QStringLiteral("KOGUM_PENS_MAAR"), d, personId);
                r.withheld << pension;
            }
        }
    }
    return r;
}

// --- batches ----------------------------------------------------------------------------------

bool TIsikuteVead::Arvuta(int personId, const std::function<void()> &compute)
{
    // Any exception other than EAppError passes through and ends the batch. Whatever compute
    // changed before it threw stays changed.
    try {
        compute();
        return true;
    } catch (const EAppError &e) {
        TIsikuViga error;
        error.IKId = personId;
        // The name is read at this point, so the extra query is spent on failed persons alone.
        error.Nimi = m_constants.IsikuNimi(personId);
        error.Tekst = e.message();
        m_vead.append(error);
        return false;
    }
}

QString TIsikuteVead::Tekst() const
{
    QStringList lines;
    for (const TIsikuViga &e : m_vead)
        lines << QStringLiteral("* ") + e.Nimi + QStringLiteral(": ") + e.Tekst;
    return lines.join(QStringLiteral("\r\n"));
}

QList<TIsikuViga> ArvutaBrutoNetostKoigile(TPalgaKonstandid &constants, QList<TBrutoNetostSoov> &wishes)
{
    TIsikuteVead errors(constants);
    for (TBrutoNetostSoov &wish : wishes) {
        // Bruto and MaksuvabaTulu are assigned after the calculation has returned, so a failed
        // wish keeps the values it came with and is told apart by Arvutatud being false. Each
        // failed wish adds an entry, so a person with two of them is listed twice.
        wish.Arvutatud = errors.Arvuta(wish.IKId, [&] {
            TBrutoNetostTulemus result;
            wish.Bruto = constants.ArvutaBrutoNetost(
                wish.IKId, wish.MakseKuupaev, wish.VarasemNeto, result, wish.TasuLiik, wish.Neto);
            wish.MaksuvabaTulu = result.MaksuvabaTulu;
        });
    }
    return errors.Vead();
}
