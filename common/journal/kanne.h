#pragma once

// The data module of one journal entry: the head and rows of one entry
// version, read and written on the module's own transaction trKanne, the
// operations every entry window, document module and posting run calls, and
// the caches of the master data its rows refer to. Derived modules override
// the virtual operations; the base answers as a module with no user and no
// source document would.

#include "common/docdesc/vardata.h"
#include "common/journal/kannecache.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TdmTolvarMainData;
class TdmLaduMainData;
class ContDesc;
class TContInpVars;
class TContVarGroup;
class TContInpVar;
class TDocDep;

namespace db
{
class Field;
}

// Entry states (STATE of KANDE_HEAD).
enum TKandeState {
    ksKehtiv = 0,
    ksParandatud = 1,
    ksKustutatud = 2,
    ksRedigeerimisel = 3,
    ksParandamisel = 4,
    ksUus = 5,
};

class TdmKanne : public QObject
{
    Q_OBJECT
public:
    // ladu, when given, answers the VAT-code names of the rows.
    explicit TdmKanne(TdmTolvarMainData &mainData, TdmLaduMainData *ladu = nullptr, QObject *owner = nullptr);
    ~TdmKanne() override;

    TdmTolvarMainData &Main;
    TdmLaduMainData *Ladu;

    // --- transactions
    db::Transaction trKanne; // company: read_committed, rec_version, wait, lock_timeout=10
    db::Transaction trValKorr; // common database
    db::Transaction trUusViide; // company: read_committed, rec_version, nowait
    db::Transaction trTehLiikLugeja;
    db::Transaction trKonteeringuLugeja;

    // --- datasets of the loaded version
    db::Query quKandeHead;
    db::Query quKandeRead;
    // The edit statements of head and rows, which the module binds to the two
    // datasets only while the loaded version may be changed.
    static const db::UpdateSql &upKandeHead();
    static const db::UpdateSql &upKandeRead();
    void BindUpdateObjects(bool editable);
    bool UpdateObjectsBound() const { return FUpdateBound; }

    // --- statements of the life cycle, posting and lists
    db::Query quUusKanneID;
    db::Query quEditKanneID;
    db::Query quEditKanneEmptyID;
    db::Query quCancelKanneID;
    db::Query quUusKoopiaID;
    db::Query quKustutaKanne;
    db::Query quTaastaKanne;
    db::Query quNextPrev;
    db::StoredProc spKopeeri;
    db::SqlStatement sqlPostKanne;
    db::SqlStatement sqlKontrolliKandePartner;
    db::Query quDokTyyp;
    db::Query quDokNimi;
    db::Query quValuuta;
    db::Query quProjekt;
    db::Query quKorrigeeritavadKontod;
    db::Query quKorrLog;
    db::Query quKorrSaldod;
    db::Query quUusViide;
    db::Query quLisaKontrolliAllkonto;
    db::Query quTehLiikLugeja;
    db::Query quKonteeringuLugeja;
    db::Query quCalcQuery;
    db::Query quAlusdokAndmed;
    db::SqlStatement quDokNr;
    db::SqlStatement sqlNewKandeReaID;
    db::SqlStatement sqlNewKandeHeadID;

    // Puts into quUusKoopiaID the copy of the head: the reversing copy when
    // storno is set, else the plain one, the head id bound. The text is
    // replaced only when the kind of copy changes, so a repeated copy of the
    // same kind keeps the prepared statement.
    void PrepareUusKoopia(int headId, bool storno);
    // Puts into quNextPrev the search of the valid version (state 0) of the
    // nearest entry number after (next) or before kandeNr, the number bound.
    void PrepareNextPrev(int kandeNr, bool next);

    // Whether a typed character may enter the row field: the sub-account,
    // reference, person, contract and project fields take what the account
    // field takes, so that codes and names can be typed and resolved; the
    // amounts in the row currency take arithmetic besides their digits.
    static bool FieldAcceptsChar(const QString &fieldName, QChar ch);

    // --- state
    QWidget *Owner() const { return FOwner; }
    // Interactive while an owner is set and visible.
    bool Interactive() const;
    int CurrentHeadId() const { return FHeadId; }
    bool OwnChange = false;
    bool UusKanne = false;
    bool KontrolliBalanssi = true;
    int ViiteOtsinguPool = -1; // 1 credit balances, 2 debit balances, -1 either
    int AlusDokId = -1;
    int AlusDokKlass = -1;
    int Paritolu = 0;
    bool BatchMode = false;
    QString KuupEraldaja;
    int LubatudPaevadeErinevus = 0;
    QString LastLoadError;
    std::function<void(TdmKanne *)> OnSummadChanged;

    // Source handlers of plain modules that build entries from descriptions.
    std::function<bool(TContVarGroup *)> OnFirstInGroup;
    std::function<bool(TContVarGroup *)> OnNextInGroup;
    std::function<void(TContInpVar *)> OnGetContVar;

    // --- virtual operations, in slot order
    virtual double AskKurss(
        const QString &firma, const QString &valuuta, const QString &pvaluuta, rtl::TDateTime kuup);
    virtual int ConfirmUnbalanced();
    virtual int ConfirmRahavoodUnbalanced();
    virtual void ShowError(const QString &text);
    virtual void AfterPost(int headId, int kandeNr);
    virtual QString GetCheckText(int code);
    virtual void SetOwner(QWidget *owner);
    virtual int GetReaLepingId();
    virtual QString GetReaKontoNr();
    virtual void LoadAlusDokAndmed();
    virtual rtl::TDateTime GetDokKuup();
    virtual rtl::TDateTime GetMakseAeg();
    virtual double GetDokSumma();
    virtual double GetDokKokkuSumma();
    virtual int GetDokKlass();
    virtual int GetDokID();
    virtual int GetAlusDokInt1();
    virtual QString GetValKood();
    virtual int GetResOpt(int flag);
    virtual int GetAlusDokInt2();
    virtual QString GetDokNr();
    virtual QString GetDokTegNimi();
    virtual QString GetSelgitus();
    virtual QString GetViitenumber();
    virtual double GetAlusDokFloat();
    virtual bool GetAlusDokFlag();
    virtual int GetPartID();
    virtual int GetLepingID();
    virtual int GetMakseTID();
    virtual int GetResVID();
    virtual int GetResLaekID();
    virtual QString GetTehLiikKood();
    virtual void SetDokResIDs(int resVId, int resLaekId);
    virtual void ShowArtTeade(const QString &artId, const QString &text);
    virtual int ReservedHook(int a, int b, int c, int d);
    virtual QString GetPValKood(rtl::TDateTime kuup);
    virtual double GetReaKurss();
    virtual QString GetResultText(int code);
    virtual void SetPartNimi(const QString &nimi);
    virtual void InitContInpVars(TContInpVars *vars);
    virtual void FillKandeHeadFromDesc();
    virtual void MakeReadFromDesc(TContVarGroup *group);
    virtual bool FirstInGroup(TContVarGroup *group);
    virtual bool NextInGroup(TContVarGroup *group);
    virtual void GetContVar(TContInpVar *var);
    virtual QString GetVarValue(const QString &name, bool &found);
    virtual double GetSystemVar(const QString &name, bool &found);
    virtual double GetFuncValue(const QString &name, const QStringList &args, bool &found);
    virtual double GetWordValue(const QString &word, bool &found);
    virtual void SetDocDep(QObject *ownerDocument);
    virtual db::DataSet *GetDataSetByName(const QString &tableName);
    virtual VarData EvalExpression(const QString &expression, int valueType);
    virtual VarData EvalFunction(const QString &call, int valueType);
    virtual int AskDocDep();
    virtual void ShowWarning(const QString &text);
    virtual void MakeKanneByTehLiik();
    virtual void ReadTehLiik();
    virtual void ReadKonteering();
    virtual bool UsesGroupSums(TContVarGroup *group);
    virtual int LeiaLisaViide(const QString &viiteNimi);
    virtual void AttachUpdateObjects();
    virtual void DetachUpdateObjects();
    virtual int EditDok();
    virtual void PostDok();
    virtual void CancelDok();
    virtual void PostReskontra();
    virtual void CancelReskontra();
    virtual rtl::TDateTime GetKandeKuup(rtl::TDateTime kuup);
    virtual db::Field *GetAlusDokIdField();
    virtual db::Field *GetAlusDokKlassField();
    virtual void CheckPeriodLock();

    // The totals of the loaded version, kept by CalcKandeSummad and the row
    // events; posting reads them and does not recompute them.
    struct TKandeSummad {
        double Deebet = 0; // sum of D_SUM
        double Kreedit = 0; // sum of K_SUM
        double Vahe = 0; // Deebet - Kreedit
        double ValVahe = 0; // row-currency balance; 0 when the rows mix currencies
        bool SegaValuuta = false; // the rows are in more than one currency
        double RahaKontod = 0; // cash accounts without a cash-flow class (editable versions only)
        double Rahavood = 0; // rows with a cash-flow class (editable versions only)
        double ReaVahe = 0; // the current row's D_SUM - K_SUM
        double VaheIlmaReata = 0; // the difference without the current row
        double AlgReaVahe = 0; // the row's D_SUM - K_SUM when its editing began
        double AlgReaValVahe = 0; // the row's D_SUM_VAL - K_SUM_VAL when its editing began
        QString AlgKontoNr; // the row's account when its editing began
    } Summad;

    // --- life cycle and posting

    // --- head and row field rules, totals

    // --- row checks and row editing

    // --- open-item choice for rows

    // --- input variables, automatic entries, source-document record

    // --- currency revaluation

    // --- lookup services

    // --- life cycle (each raises "... ei ole saadaval" in this module)
    bool LoadKanne(int headId);
    void CloseKanne();
    int NewKanne();
    int EditKanne();
    int EditKanneEmpty();
    int OpenEditVersion(int headId);
    int CancelKanne();
    int CopyKanne();
    int CopyCurrentKanne();
    int CopyKanneById(int headId);
    int StornoKanne();
    int GotoNextKanne();
    int GotoPrevKanne();
    int GetKandeState();
    int DeleteKanne();
    int RestoreKanne();
    QString GetStateText(int state);
    void DeleteRida();
    int KopeeriKanneRead(int srcHeadId, int dstHeadId);
    int PostKanne();

    // --- caches of master data (loaders take a skip flag that leaves out
    // the cache search; an empty text or the key -1 stands for the current
    // row's field). Records stay valid as long as the caller holds them.
    std::shared_ptr<kanne::KontoAndmedBuff> LoadKontoAndmed(bool skipSearch, const QString &kontoNr);
    std::shared_ptr<kanne::KontoAndmedBuff> GetKontoAndmed(const QString &kontoNr);
    std::shared_ptr<AllkontoInfoBuff> LoadAllkontoInfo(
        bool skipSearch, int allkontoNr, const QString &kontoNr);
    std::shared_ptr<AllkontoInfoBuff> GetAllkontoInfo(const QString &kontoNr, int allkontoNr);
    std::shared_ptr<kanne::LepingData> LoadLepingData(bool skipSearch, int lepingId);
    std::shared_ptr<kanne::LepingData> GetLepingData(int lepingId);
    std::shared_ptr<ProjektData> LoadProjektData(bool skipSearch, int projektId);
    std::shared_ptr<ArveData> LoadArveData(bool skipSearch, int arveId);
    std::shared_ptr<RVKalssData> LoadRVKlassData(bool skipSearch, const QString &kood);
    std::shared_ptr<PVKlassData> LoadPVKlassData(bool skipSearch, const QString &kood);
    std::shared_ptr<OmaKapitaliKlassData> LoadOmaKapitaliKlassData(bool skipSearch, const QString &kood);
    std::shared_ptr<ObjKlassData> LoadObjKlassData(bool skipSearch, const QString &kood);
    std::shared_ptr<FirTegevusAlaData> LoadFirTegevusAlaData(bool skipSearch, const QString &kood);
    std::shared_ptr<FirEMTAKData> LoadFirEMTAKData(bool skipSearch, const QString &kood);
    std::shared_ptr<MyygiMaksuData> LoadMyygiMaksuData(bool skipSearch, const QString &kood);
    // AKG_ID of the account; -1 when the account is empty or not found.
    int GetKontoAKGID(const QString &kontoNr);

    // --- code-to-name lookups: never raise for a missing row; an empty code
    // (an id of -1) means the current row's field.
    QString GetKontoNimi(const QString &kontoNr);
    QString GetAllkontoNimi(const QString &kontoNr, int allkontoNr);
    QString GetAllkontoRiik(const QString &kontoNr, int allkontoNr);
    QString GetArveNimi(int arveId);
    QString GetProjektNimi(int projektId);
    QString GetLepingNimi(int lepingId);
    QString GetValNimi();
    QString GetRVKlassNimi(const QString &kood);
    QString GetPVKlassNimi(const QString &kood);
    QString GetOmaKapitKlassNimi(const QString &kood);
    QString GetObjKlassNimi(const QString &kood);
    QString GetTegevusalaNimi(const QString &kood);
    QString GetEMTAKNimi(const QString &kood);
    QString GetMyygiMaksNimi(const QString &kood);
    QString GetRiikNimi(const QString &kood);
    QString GetKMKoodNimi(const QString &kood);

    // --- master data read through the finder (dmOtsija) in trKanne. An id
    // of 0 or below or an empty article id gives null, as does a missing
    // finder; with loadOnMiss clear only the cache answers. The caches are
    // made on their first use.
    std::shared_ptr<kanne::PartnerData> GetPartnerData(int partId, bool loadOnMiss = true);
    // Reads the partner anew; a found one takes the place of the cached one
    // (a caller still holding the old record keeps it unchanged).
    std::shared_ptr<kanne::PartnerData> LoadPartnerData(int partId);
    // The partner's sub-account under the account, found or made through the
    // finder and remembered in the partner record; -1 when none.
    int GetPartnerAllkonto(int partId, const QString &kontoNr);
    // 0, 1 or 2 (see kanne::PartnerData); 0 for a partner not found.
    int GetPartnerKeel(int partId);
    // A place of another partner than partId (when above 0) gives null.
    std::shared_ptr<kanne::PartKohtData> GetPartKohtData(int kohtId, int partId = 0, bool loadOnMiss = true);
    std::shared_ptr<kanne::AgentData> GetAgentData(int agentId);
    std::shared_ptr<kanne::IsikuKaartData> GetIsikuKaartData(int kaartId);
    std::shared_ptr<kanne::OmaLaduData> GetOmaLaduData(int laduId, bool loadOnMiss = true);
    std::shared_ptr<kanne::ArtData> GetArtData(const QString &artId, bool loadOnMiss = true);
    // As LoadPartnerData, for an article.
    std::shared_ptr<kanne::ArtData> LoadArtData(const QString &artId);

    // --- article values; an article not found gives "", 0 or false.
    // The name in the partner's language, falling back to the next name.
    QString GetArtNimiPartnerile(const QString &artId, int partId);
    double GetArtNetoKaal(const QString &artId);
    double GetArtBrutoKaal(const QString &artId);
    bool GetArtLadustatud(const QString &artId);
    // Its own accounting class, else the default class of stocked or other
    // articles.
    int GetArtKontKlassID(const QString &artId);
    int GetArtArvestusMeetod(const QString &artId);
    // The article's VAT rate id in the country (empty: the company's) on the
    // day; when it has none the user may choose one, which is then added to
    // the article. 0 when none.
    int GetArtKMID(const QString &artId, const QString &riigiKood, rtl::TDateTime kuup);
    // The special VAT treatment as it applies on the day (0: the entry date).
    int GetArtKMSEri(const QString &artId, rtl::TDateTime kuup);
    bool IsArtMMVabastatud(const QString &artId, const QString &mmKood);

    // --- state-accounting codes, used as given (not trimmed); "" or null
    // when empty or not found. An empty code means the current row's field.
    QString GetRAllikasNimi(const QString &kood);
    QString GetRRahavooNimi(const QString &kood);
    QString GetRTegevusalaNimi(const QString &kood);
    QString GetRTehPartnerNimi(const QString &kood);
    std::shared_ptr<kanne::RmtpTehPartData> GetRTehPartnerData(const QString &kood);

    // Drops the cached record of a kind of kanne::TInvalidateKind and key
    // after it was changed elsewhere; other kinds and keys that are no
    // number (where the kind is keyed by one) change nothing.
    void InvalidateCache(int kind, const QString &key);

    // The caches, for the module's own units and derived modules.
    TSharedCache<kanne::KontoAndmedBuff> KontoCache { 100 };
    TSharedCache<AllkontoInfoBuff, AllkontoID> AllkontoCache { 100 };
    TSharedCache<kanne::RVKalssData> RVKlassCache { 100 };
    TSharedCache<kanne::LepingData> LepingCache { 100 };
    TSharedCache<kanne::ProjektData> ProjektCache { 100 };
    TSharedCache<kanne::ArveData> ArveCache { 100 };
    // Made on the first row found.
    std::unique_ptr<TSharedCache<PVKlassData>> PVKlassCache;
    std::unique_ptr<TSharedCache<OmaKapitaliKlassData>> OmaKapitaliKlassCache;
    std::unique_ptr<TSharedCache<ObjKlassData>> ObjKlassCache;
    std::unique_ptr<TSharedCache<FirTegevusAlaData>> FirTegevusAlaCache;
    std::unique_ptr<TSharedCache<FirEMTAKData>> FirEMTAKCache;
    std::unique_ptr<TSharedCache<MyygiMaksuData>> MyygiMaksuCache;
    std::unique_ptr<TSharedCache<kanne::PartnerData>> PartnerCache;
    std::unique_ptr<TSharedCache<kanne::PartKohtData>> PartKohtCache;
    std::unique_ptr<TSharedCache<kanne::AgentData>> AgentCache;
    std::unique_ptr<TSharedCache<kanne::IsikuKaartData>> IsikuKaartCache;
    std::unique_ptr<TSharedCache<kanne::OmaLaduData>> OmaLaduCache;
    std::unique_ptr<TSharedCache<kanne::ArtData>> ArtCache;
    std::unique_ptr<TSharedCache<RRmtpAllikaData>> RAllikasCache;
    std::unique_ptr<TSharedCache<RRmtpRvKoodData>> RRahavooCache;
    std::unique_ptr<TSharedCache<RRmtpTegAlaData>> RTegevusalaCache;
    std::unique_ptr<TSharedCache<kanne::RmtpTehPartData>> RTehPartCache;
    // Leasing-contract values by contract id, without a limit.
    std::vector<std::shared_ptr<kanne::LepValBuf>> LepValList;

private:
    // The lookup statements, prepared on first use and kept prepared.
    struct Lookups;
    std::shared_ptr<Lookups> FLookups;
    Lookups &lookups();

    template <class T>
    std::shared_ptr<T> LoadCodeName(bool skipSearch, const QString &kood, const char *field,
        std::unique_ptr<TSharedCache<T>> &cache, int query);
    template <class T>
    std::shared_ptr<T> LoadIdName(bool skipSearch, int id, TSharedCache<T> &cache, int query);
    template <class T>
    std::shared_ptr<T> LoadStateCode(
        const QString &kood, const char *field, std::unique_ptr<TSharedCache<T>> &cache, int query);
    QString RowText(const char *field) const;
    int RowInt(const char *field) const;

    QWidget *FOwner = nullptr;
    int FHeadId = 0;
    bool FUpdateBound = false;
};
