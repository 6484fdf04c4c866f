#pragma once

// The journal-entry module's cache records and the bounded cache that holds
// them. A cache hands its records out as shared pointers: a record a caller
// holds stays valid when the cache drops it for room, when a loader replaces
// it or when the module drops it after a change, so a caller never reads a
// freed record. A reload of a cached key writes into the record in place, as
// the callers expect a record they hold to show the refreshed values.

#include "common/finders/otsija.h"
#include "common/masterdata/articlerecords.h"
#include "common/shell/cachedrecords.h"
#include "platform/rtl/datetime.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace db
{
class SqlStatement;
}

// The element of a shared cache: the record and its key.
template <class T, class K> struct TSharedCacheSlot {
    using KeyType = K;

    explicit TSharedCacheSlot(std::shared_ptr<T> record)
        : Record(std::move(record))
    {
    }
    K GetKey() const { return K(KeyOf<T>::Get(*Record)); }

    std::shared_ptr<T> Record;
};

// A bounded most-recently-used cache (the promotion and eviction rule of
// TSpeedDynMas) of shared records.
template <class T, class K = typename T::KeyType> class TSharedCache
{
public:
    using Slot = TSharedCacheSlot<T, K>;

    explicit TSharedCache(int limit)
        : FItems(limit)
    {
    }

    int Limit() const { return FItems.Limit(); }
    int Count() const { return FItems.Count(); }

    // The cached record of the key (its hit counted), null when none.
    std::shared_ptr<T> Find(const K &key)
    {
        Slot *slot = FItems.Find(key);
        return slot ? slot->Record : nullptr;
    }

    // Adds a record; a full cache first drops its least used one.
    void Add(std::shared_ptr<T> record) { FItems.Add(new Slot(std::move(record)), -1); }

    // Drops the record of the key; false when none was cached.
    bool Remove(const K &key)
    {
        // Found without counting a hit: the record is leaving.
        const int i = FItems.TIdDyn_mas<typename Items::Holder, K>::IndexOf(key);
        if (i < 0) return false;
        auto *holder = FItems[i];
        FItems.Remove(i);
        delete holder;
        return true;
    }

    void Clear() { FItems.Clear(); }

    // The first record, in cache order, that the test accepts; null when
    // none. Walking counts no hits.
    template <class Test> std::shared_ptr<T> FindFirst(Test test) const
    {
        for (int i = 0; i < FItems.Count(); ++i) {
            const Slot *slot = FItems[i]->Object;
            if (test(*slot->Record)) return slot->Record;
        }
        return nullptr;
    }

private:
    using Items = TSpeedDynMas<Slot, K>;
    Items FItems;
};

namespace kanne
{

// Row dimension rules of an account, in the order of their columns.
enum TKontoReegel {
    krIsik,
    krLeping,
    krArve,
    krProjekt,
    krAK,
    krKMKood,
    krRiigiKood,
    krPVKKood,
    krOmaKapit,
    krObjKl,
    krTegevusala,
    krEMTAK,
    krRTehPart,
    krRAllikas,
    krRTegevusala,
    krRRahavoog,
    krCount
};
inline constexpr int StateAccountingRuleCount = 4;

// The cached data of one account.
struct KontoAndmedBuff : ::KontoAndmedBuff {
    // Reads the current row of the account query. The four state-accounting
    // rules are read only when the company keeps a state-accounting chart;
    // otherwise they keep what they held (0 in a new record).
    void LoadFromRow(const db::SqlStatement &row, bool stateAccounting);
    // The same from the current row of a dataset, whose columns must all be
    // there; given none it changes nothing.
    void LoadFromRow(const db::DataSet *ds, bool stateAccounting);

    QString KontoNimi;
    int AKGID = 0;
    bool OnRahaKonto = false;
    QString DefRVKIdD;
    QString LubatudRVKD; // class codes separated by ";", no blanks
    QString DefRVKIdK;
    QString LubatudRVKK;
    rtl::TDateTime KasutuselAlates = 0;
    rtl::TDateTime KasutuselKuni = 0;
    std::array<int, krCount> Reeglid {};
};

// A contract with its price lists.
struct LepingData : ::LepingData {
    // Reads the current row; the columns after NIMI are optional.
    void LoadFromRow(const db::SqlStatement &row);
    // LEPING_ID and NIMI must be there; a missing later column reads as 0 or
    // empty.
    void LoadFromRow(db::DataSet *ds) override;

    QString ViiteNr;
    int TarneTId = 0;
    int MakseTId = 0;
    double ArveYlempiir = 0;
    int HkId = 0;
    int AsendusHkId = 0;
    int EelmHkId = 0;
    rtl::TDateTime AsendusHkAlates = 0;
    rtl::TDateTime EelmAsendusHkAlates = 0;
    int PartId = 0;
};

// Values of a leasing contract.
struct LepValBuf : ::LepValBuf {
    // Reads LEPING_ID, GRAAF_VAL, ARV_VAL, VIITE_NR and ON_TARBIJAKREDIIT of
    // the current row; given no dataset it changes nothing.
    void LoadFromRow(const db::DataSet *ds);

    QString GraafVal;
    QString ArvVal;
    QString ViiteNr;
    int OnTarbijakrediit = 0;
};

// The simple records of the module's own caches: key and name columns.
struct RVKalssData : ::RVKalssData {
    void LoadFromRow(db::DataSet *ds) override; // RVK_ID, NIMI
};
struct ProjektData : ::ProjektData {
    void LoadFromRow(db::DataSet *ds) override; // PROJEKT_ID, NIMI
};
struct ArveData : ::ArveData {
    void LoadFromRow(db::DataSet *ds) override; // ARVE_ID, NIMI
};
struct PVKlassData : ::PVKlassData {
    void LoadFromRow(db::DataSet *ds) override; // PVK_KOOD, PVK_NIMI
};
struct OmaKapitaliKlassData : ::OmaKapitaliKlassData {
    void LoadFromRow(db::DataSet *ds) override; // OMAKAPIT_KOOD, OMAKAPIT_NIMI
};
struct ObjKlassData : ::ObjKlassData {
    void LoadFromRow(db::DataSet *ds) override; // OBJKL_KOOD, OBJKL_NIMI
};
struct FirTegevusAlaData : ::FirTegevusAlaData {
    void LoadFromRow(db::DataSet *ds) override; // TEGEVUSALA_KOOD, TEGEVUSALA_NIMI
};
struct FirEMTAKData : ::FirEMTAKData {
    void LoadFromRow(db::DataSet *ds) override; // EMTAK_KOOD, EMTAK_NIMI
};
struct MyygiMaksuData : ::MyygiMaksuData {
    void LoadFromRow(db::DataSet *ds) override; // MM_KOOD, MM_NIMI
};
struct RRmtpAllikaData : ::RRmtpAllikaData {
    void LoadFromRow(db::DataSet *ds) override; // R_ALLIKAS_KOOD, R_ALLIKAS_NIMI
};
struct RRmtpRvKoodData : ::RRmtpRvKoodData {
    void LoadFromRow(db::DataSet *ds) override; // R_RAHAVOO_KOOD, R_RAHAVOO_NIMI
};
struct RRmtpTegAlaData : ::RRmtpTegAlaData {
    void LoadFromRow(db::DataSet *ds) override; // R_TEGEVUSALA_KOOD, R_TEGEVUSALA_NIMI
};

// The sub-account key of a row with KONTO_NR and ALLKONTO_NR (a null
// sub-account reads as 0).
AllkontoID AllkontoIDFromRow(const db::DataSet &ds);
// Reads the key, ALLKONTO_NIMI and, where the row has them, RIIGI_KOOD and
// PART_ID; given no dataset it changes nothing.
void LoadAllkontoInfoFromRow(AllkontoInfoBuff &record, const db::DataSet *ds);

// A partner with everything the finder reads of it; the sub-account cache
// of the base belongs to the record.
struct PartnerData : ::PartnerData {
    // PART_ID, NIMI, KOOD, RIIGI_KOOD, KMREGNR, KMREG_KUUP,
    // KMREG_KUSTUT_KUUP, PART_G_KOOD, PART_SUB_KOOD, DEF_SOODUSTUS,
    // DEF_HK_ID, DEF_TARNE_T_ID, DEF_MAKSE_T_ID and AGENT_ID; the rest of
    // Values is the finder's.
    void LoadFromRow(db::DataSet *ds) override;

    // 0 the article's main name, 1 its second name, 2 its third name.
    int KasutaTeistKeelt() const { return Values.useOtherLanguage; }

    TdmOtsija::TPartnerData Values;

    // The last discount asked for a day and contract other than today's
    // default, and what it was asked for.
    bool SoodustusKnown = false;
    int SoodustusPaev = 0;
    int SoodustusLeping = 0;
    double Soodustus = 0;
};

// A place of a partner.
struct PartKohtData : ::PartKohtData {
    int PartId = 0;
    QString Tel;
    QString Aadress;
    QString RiigiKood;
    QString KMRegNr;
    QDate KMRegKuup;
    QDate KMRegKustutKuup;
    int AgentId = 0;
    int TolliTsoonis = 0;
};

struct AgentData : ::AgentData {
    // PART_ID, NIMI, KOOD, I_K_ID, OBJKL_KOOD and ALLKONTO_NR; a code read
    // from a row is trimmed.
    void LoadFromRow(db::DataSet *ds) override;

    QString Kood; // as the finder gives it, untrimmed
    int IsikuKaartId = 0;
    QString ObjKlKood;
    int AllkontoNr = 0;
};

// A valid employee card or one under correction.
struct IsikuKaartData : ::IsikuKaartData {
    int AllkontoNr = 0;
    QString ObjKlKood;
};

struct OmaLaduData : ::OmaLaduData {
    QString Tel;
    QString Aadress;
    QString RiigiKood;
    QString KMRegNr;
    QDate KMRegKuup;
    QDate KMRegKustutKuup;
    int TolliTsoonis = 0;
    QString MMKood;
    QDate MMAlates;
    QDate MMKuni;
    double MMMaar = 0;
    bool MMJuriidilised = false;
    bool MMFyysilisedEttevotjad = false;
    bool MMTarbijad = false;
};

// One VAT rate of an article in a country, valid on whole days.
struct ArtKmMaarRiik {
    QString RiigiKood;
    int KmId = 0;
    int ArtKmMaaradId = 0;
    int Alates = 0; // days as rtl::TDateTime counts them
    int Kuni = 0;
};

// An article. The base's batch cache belongs to the record; the VAT rates
// by country and the exempt sales-tax codes fill as they are asked for.
struct ArtData : ::ArtData {
    // The article's columns from ART_ID to ART_G_NIMI_3; ART_KONT_KLASS_ID,
    // ARVESTUS_MEETOD, BAASHIND, ART_MM_VABAST_ARV and VABAST1_MM_KOOD may
    // be missing from the row and then read as 0 or empty.
    void LoadFromRow(db::DataSet *ds) override;

    QString Nimi2;
    QString Nimi3;
    // The unit, where the record was read from the register itself.
    std::optional<QString> Yhik;
    double YhikuNetokaal = 0;
    double YhikuBrutokaal = 0;
    bool Ladustatud = false;
    int ArtKontKlassId = 0;
    int ArvestusMeetod = 0;
    int ArtKmsEri = 0;
    int ArtMMVabastArv = 0; // how many sales-tax kinds the article is exempt from
    QString Vabast1MMKood; // the smallest of them
    QStringList MMVabastatud; // read only when there are several
    std::vector<ArtKmMaarRiik> KmMaarad;
    QString LisakuluKonto;
    int LisakuluOpt = 0;
    int LisakuluPool = 0;
    bool PartiiKohustuslik = false;
    bool ValiAlatiPartii = false;
    double Baashind = 0;
    QString RiigiKoodP;
    QString JoonKood;
    int ArtGId = 0;
    int ArtSubId = 0;
    QString ArtGNimi;
    QString ArtSubNimi;
    int ArtSailivusaeg = 0;
    QString TegevusalaKood;
    QString EmtakKood;
    int PartId = 0;
    QString ObjklKood;
    int ProjektId = 0;
    int LepingId = 0;
    QString ArtGId2;
    QString ArtGNimi2;
    QString ArtGId3;
    QString ArtGNimi3;
    // A row's article is read without its main supplier (PartId) and its
    // sales-tax exemptions (ArtMMVabastArv, Vabast1MMKood), which few
    // formulas ask: TdmKanne::EnsureArtExtras reads them at the first ask.
    bool ExtrasPending = false;
};

// A state-accounting transaction partner.
struct RmtpTehPartData : ::RmtpTehPartData {
    // R_TEH_PART_KOOD, R_TEH_PART_NIMI, R_TEH_PART_REGNR and the whole days
    // of R_TEH_PART_ALATES and R_TEH_PART_KUNI.
    void LoadFromRow(db::DataSet *ds) override;

    QString RegNr;
    QDate Alates;
    QDate Kuni;
};

// Kinds of cached record that a change elsewhere can drop (the finder's
// lookup kinds of the same master data).
enum TInvalidateKind {
    ikOmaLadu = 8,
    ikArtikkel = 9,
    ikPartner = 14,
    ikPartneriKoht = 18,
};

// The allowed-class list of an account as the record keeps it: trimmed,
// every blank removed and the codes separated by ";".
QString NormalizeRVKList(const QString &list);

} // namespace kanne
