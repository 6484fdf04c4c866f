#pragma once

// The records that the data modules keep in their caches and keyed lists,
// each with its key (GetKey, see common/shell/dynmas.h), its key type and the
// limit of its cache. The modules make their containers as
//
//     new TRecordCache<AgentData>(AgentData::CacheLimit)   // bounded cache
//     new TRecordList<TValInfo>(true)                     // owning keyed list
//
// Records whose full content belongs to the journal entry engine or to the
// finders carry here only their key, their name where the base has one and
// the containers they own; those units add their own fields and readers.
// The article and warehouse records belong to the master data module
// (common/masterdata/articlerecords.h).

#include "common/shell/dynmas.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>

namespace db
{
class DataSet;
}

template <class T> using TRecordCache = TSpeedDynMas<T, typename T::KeyType>;
template <class T> using TRecordList = TIdDyn_mas<T, typename T::KeyType>;

// Trims leading and trailing blanks and control characters (everything up to
// U+0020), which is how the records clean the texts they read.
QString TrimBlanksAndControls(const QString &text);

// ---------------------------------------------------------------------------
// Record bases

// A record keyed by a text code.
class StrStrData
{
public:
    using KeyType = QString;
    static constexpr int CacheLimit = DefaultCacheLimit;

    virtual ~StrStrData() = default;

    // Reads the record from the current row of the dataset; given none it
    // changes nothing. Records that the finders fill keep this empty reader.
    virtual void LoadFromRow(db::DataSet *ds);

    const QString &GetKey() const { return Code; }

    QString Code;
    QString Name;
};

// A record keyed by a whole-number id.
class IntStrData
{
public:
    using KeyType = int;
    static constexpr int CacheLimit = DefaultCacheLimit;

    virtual ~IntStrData() = default;

    // As StrStrData::LoadFromRow.
    virtual void LoadFromRow(db::DataSet *ds);

    int GetKey() const { return Id; }

    int Id = 0;
    QString Name;
};

// ---------------------------------------------------------------------------
// Journal-entry module: accounts and sub-accounts

// A cached account; the account number KONTO_NR is the key.
struct KontoAndmedBuff {
    using KeyType = QString;
    static constexpr int CacheLimit = DefaultCacheLimit;

    const QString &GetKey() const { return KontoNr; }

    QString KontoNr;
};

// The key of a sub-account: equal when the sub-account numbers are equal and
// the account-number texts are exactly equal.
struct AllkontoID {
    using KeyType = AllkontoID;

    AllkontoID() = default;
    AllkontoID(const QString &kontoNr, int allkontoNr)
        : KontoNr(kontoNr)
        , AllkontoNr(allkontoNr)
    {
    }

    bool operator==(const AllkontoID &other) const
    {
        return AllkontoNr == other.AllkontoNr && KontoNr == other.KontoNr;
    }

    const AllkontoID &GetKey() const { return *this; }

    QString KontoNr;
    int AllkontoNr = 0;
};

// A cached sub-account, keyed by its own AllkontoID part.
struct AllkontoInfoBuff : AllkontoID {
    static constexpr int CacheLimit = DefaultCacheLimit;

    using AllkontoID::AllkontoID;

    QString AllkontoNimi;
    QString RiigiKood; // the partner's country
    int PartId = 0;
};

// Values of a leasing contract, keyed by the contract id.
struct LepValBuf {
    using KeyType = int;

    int GetKey() const { return LepingId; }

    int LepingId = 0;
};

// ---------------------------------------------------------------------------
// Journal-entry module: classifier and master-data records

struct RVKalssData : StrStrData {
};
struct PVKlassData : StrStrData {
};
struct OmaKapitaliKlassData : StrStrData {
};
struct ObjKlassData : StrStrData {
};
struct FirTegevusAlaData : StrStrData {
};
struct FirEMTAKData : StrStrData {
};
struct MyygiMaksuData : StrStrData {
};
struct RRmtpAllikaData : StrStrData {
};
struct RRmtpRvKoodData : StrStrData {
};
struct RRmtpTegAlaData : StrStrData {
};
struct RmtpTehPartData : StrStrData {
};

struct LepingData : IntStrData {
};
struct ProjektData : IntStrData {
};
struct ArveData : IntStrData {
};
struct PartKohtData : IntStrData {
};
struct IsikuKaartData : IntStrData {
};
struct KontaktIsikData : IntStrData {
};

struct AgentData : IntStrData {
    static constexpr int CacheLimit = 10;
};

// A partner's sub-account for one account, keyed by the account number.
struct PartKontoAllkData {
    using KeyType = QString;

    const QString &GetKey() const { return KontoNr; }

    QString KontoNr;
    int AllkontoNr = 0;
};

// A partner; owns the cache of its sub-accounts per account, and with it
// every record in it.
struct PartnerData : IntStrData {
    static constexpr int PartKontoAllkLimit = DefaultCacheLimit;

    PartnerData();

    std::unique_ptr<TRecordCache<PartKontoAllkData>> PartKontoAllk;
};

// ---------------------------------------------------------------------------
// Main data modules

// A document type: the code and TEKITAB_TASU.
struct DokTyypData {
    using KeyType = QString;
    static constexpr int CacheLimit = DefaultCacheLimit;

    // DOK_TYYP_KOOD (trimmed of blanks and control characters) and
    // TEKITAB_TASU of the current row; given no dataset it changes nothing.
    void LoadFromRow(db::DataSet *ds);

    const QString &GetKey() const { return Code; }

    QString Code;
    int TekitabTasu = 0;
};

// One row of PROBLEEMI_KONTOD: the direction SUUND and sixteen texts, named
// by their field numbers 0 to 15.
//
// Its key depends on two settings of the class, which the finance module
// sets before every lookup: the key is the text of field FieldSelector when
// DirectionFilter is -1 or equals the record's SUUND, and empty otherwise.
class TProbleemiKontoInfo
{
public:
    using KeyType = QString;
    static constexpr int FieldCount = 16;

    static inline int FieldSelector = 0;
    static inline int DirectionFilter = -1; // any direction

    // Column of each field number.
    static const std::array<const char *, FieldCount> &FieldColumns();

    // Fills the record from the current row, every text trimmed; given no
    // dataset it changes nothing.
    void Read(db::DataSet *ds);

    // Empty for a number outside 0 to 15.
    QString GetField(int fieldNo) const;
    QString GetFilteredField() const;
    QString GetKey() const { return GetFilteredField(); }

    std::array<QString, FieldCount> Fields;
    int Suund = 0;
};

// One user's cached data; the key is the code KAS_KOOD, the third text.
struct KasutajaAndmed {
    using KeyType = QString;

    const QString &GetKey() const { return KasKood; }
    QString FullName() const { return Eesnimi + QLatin1Char(' ') + Perenimi; }

    QString Eesnimi;
    QString Perenimi;
    QString KasKood;
    QString Tel;
    QString EPost;
    QString SmtpServer;
    QString Fax;
    QString Isikukood;
    QString SysNimi;
    QString TolvarKood;
    QDate Synniaeg;
    bool FullAcc = false;
    bool OmaTootaja = false;
    bool IsAdmin = false;
    bool SmtpAuth = false;
};

// A currency; the key is the code, the second text.
struct TValInfo {
    using KeyType = QString;

    const QString &GetKey() const { return Code; }

    QString Name;
    QString Code;
    double Precision = 0;
};

// A country; the key is the code, the first text.
struct TRiikInfo {
    using KeyType = QString;

    const QString &GetKey() const { return Code; }

    QString Code;
    QString Name;
    QString NameEng;
    QString IsoKood3;
    QString IsoNumber3;
    bool OnEu = false;
    bool OnSepa = false;
    bool OnIban = false;
};
