#pragma once

// The data module of one journal entry: the head and rows of one entry
// version, read and written on the module's own transaction trKanne, the
// operations every entry window, document module and posting run calls, and
// the caches of the master data its rows refer to. Derived modules override
// the virtual operations; the base answers as a module with no user and no
// source document would.

#include "common/docdesc/inputvars.h"
#include "common/docdesc/postingdesc.h"
#include "common/docdesc/vardata.h"
#include "common/journal/kannecache.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scopeguard.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class TdmTolvarMainData;
class TdmLaduMainData;
using TContVarGroup = ContVarGroup;
using TContInpVar = ContInpVar;
using TContInpVars = ContInputList<ContInpVar>;
class TDocDep;
class TReskontraKanneModule;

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
    // What the posting wrote into a head posted before its rows, read after
    // them: kept prepared, as each document's entry asks it again.
    db::SqlStatement sqlPostedHead;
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
    // A field's text without surrounding blanks and control characters;
    // empty for a null or missing field.
    static QString TrimmedText(const db::Field *f);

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
    // What made the last close or load fail, for the caller that turns the
    // failure into a code (FailedStep).
    std::exception_ptr LastStepError;
    // Company defaults the template functions read on every row of a
    // document ($DEF_TARNE_T's default delivery term, $DEF_HK's default
    // price list by day), kept until the entry or document closes, so that
    // a change made meanwhile counts from the next one.
    struct TDocumentLookups {
        std::optional<int> DeliveryTerm;
        std::map<int, int> PriceListByDay;
        // The company keeps no default price list: no day has one then.
        bool NoDefaultPriceList = false;
        // $ART_MYYGI_HIND's last answer, asked again by a row's quantity
        // after its article: by the procedure's word a price that holds for
        // every quantity, else the one of the quantity asked.
        struct TSalesPrice {
            QString ArtId, ValKood;
            int PartId = 0, HkId = 0, V1 = 0, V2 = 0, V3 = 0;
            double Kuup = 0, Kogus = 0, Hind = 0;
            bool ByQuantity = true;
        };
        std::optional<TSalesPrice> LastSalesPrice;
        // The VAT rate read with a row's article (LoadArtData), for the
        // row's own question of it; any other question, or the next
        // article's read, drops it.
        struct TArtKmRead {
            QString Code, Riik;
            QDate Day;
            bool UntilNextChange = false;
            int KmId = 0, MaaradId = 0;
            QDate Alates, Next;
        };
        std::optional<TArtKmRead> ArtKmRead;
    } DocumentLookups;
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
    // The number that a document gives its own entry of the document's type,
    // so that the entry carries the document's number rather than drawing a
    // second one from the numerator the document drew its own from; 0 when
    // the module has no document or the type is another.
    virtual int OwnDokNr(const QString &dokTyyp);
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
    // Builds the dependency object of the screen form (none for null); a
    // cycle between its formulas raises the cycle report and leaves none.
    virtual void SetDocDep(class TDocFormDesc *desc);
    virtual db::DataSet *GetDataSetByName(const QString &tableName);
    virtual VarData EvalExpression(const QString &expression, int valueType);
    virtual VarData EvalFunction(const QString &call, int valueType);
    virtual int AskDocDep();
    virtual void ShowWarning(const QString &text);
    virtual void MakeKanneByTehLiik(const QString &tehLiikKood, bool *vabastaMoodul);
    virtual bool ReadTehLiik(const QString &tehLiikKood);
    // On, a kind read once holds for the module's life: a run that posts
    // document after document of one kind reads it once.
    bool KeepsTehLiik = false;
    virtual bool ReadKonteering(int kontId, int kontOma);
    virtual bool UsesGroupSums(TContVarGroup *group);
    // Whether a formula of those tokens reads the rows' column through the
    // document's sums; the dependency engine then recalculates it when the
    // column changes. No document keeps such sums here.
    virtual bool UsesGroupSums(const QStringList &tokens, const QString &column);
    // The customer-reference finder's answer, run in trUusViide.
    virtual int LeiaLisaViide(const QString &kliendiViide, int allkontoNr, int partId, const QString &dokNr,
        const QString &nimi, bool create);
    virtual void AttachUpdateObjects();
    virtual void DetachUpdateObjects();
    virtual int EditDok();
    virtual void PostDok();
    virtual void CancelDok();
    // The document's subledger rows made (flag: asked for from a document
    // window rather than by the confirmation) or removed; they do nothing
    // unless KeepsSubledgerRows.
    virtual void PostReskontra(bool flag);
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
    // Loads the version: 0, -1 no such head, -2 loading failed (LastLoadError
    // says why). Versions in states 3 and 5 get the update statements. A
    // lost connection is raised, not answered.
    int LoadKanne(int headId);
    // Saves pending edits and closes the entry, committing when asked: 0, or
    // -3 with the entry still open.
    int CloseKanne(bool commit);
    // A new entry (state 5) from UUS_KANNE: its head id, or -4.
    int NewKanne(int kandeNr = 0);
    // An editing version of the loaded entry: its head id, the procedure's
    // refusal (the old version reloaded) or -100.
    int EditKanne();
    int EditKanneEmpty();
    int OpenEditVersion(db::Query &editQuery);
    // The code for a step that failed with LastStepError, which it clears. A
    // lost connection is never answered with a code, and where the code says
    // that someone else is editing (lockAnswer) only a row another
    // transaction holds is: anything else is raised again, with what was
    // being done in front, so that the user reads what really happened.
    int FailedStep(int code, bool lockAnswer, const QString &doing);
    // Drops the editing version or new entry and loads the version that is
    // current again read-only: 0, or -11 with no entry open.
    int CancelKanne(bool commit);
    // A new entry copying (or, with storno, reversing) the head; 0. Errors
    // and refusals of the procedures reach the caller as exceptions.
    int CopyKanne(int headId, bool storno);
    int CopyCurrentKanne();
    int CopyKanneById(int headId);
    int StornoKanne(int headId);
    // The valid entry with the next (previous) number: 0, or -16.
    int GotoNextKanne();
    int GotoPrevKanne();
    // STATE of the loaded head; -1 with none.
    int GetKandeState();
    // The procedures' results: 0, or their refusal unchanged (-1 when the
    // restored entry could not be closed).
    int DeleteKanne();
    int RestoreKanne();
    // The text of a state; -1 takes the loaded head's.
    QString GetStateText(int state = -1);
    // Removes or abandons the current row; 0.
    int DeleteRida();
    // Appends the rows of another version to the loaded one.
    void KopeeriKanneRead(int srcHeadId);
    // DOK_TYYP (trimmed) and DOK_NR of the head as it was loaded.
    QString LoadedDokTyyp;
    int LoadedDokNr = 0;
    // What a document module keeps of its entry: whether the kind makes the
    // entry as soon as a version is created or opened for editing, whether
    // the entry's newest version is another than the one the document names,
    // and the head id of the document version that an editing version
    // replaces (0: none).
    bool KonteeriKohe = false;
    bool KandeVersioonErineb = false;
    int EelmineVersioonId = 0;
    virtual int GetPrevVersionId() { return EelmineVersioonId; }
    // Names the entry the next operation works on without loading it (0:
    // none), for a document that knows its entry only by the id it carries.
    void SetCurrentHeadId(int headId) { FHeadId = headId; }
    // The dataset of a posting-description group by its name, the screen
    // form's grid of that name given; a module without documents has none.
    virtual db::DataSet *GetGroupDataSet(const QString &name, const class TGridDesc *grid)
    {
        (void)name;
        (void)grid;
        return nullptr;
    }

private:
    // Binds the life cycle's field events (called once by the constructor).
    void InitKanneLife();
    int GotoNextPrev(bool next);
    // The steps of other areas the life cycle runs.
    void LifeCalcSummad();
    void LifeRefreshProjekt();
    void LifeUpdateDokKlass();
    void LifeCloseKorrLog(const QString &kirjeldus);
    // Raises the lock message when the loaded entry's dates lie in the locked
    // finance period: deleting or restoring a posted entry changes the books
    // of its dates. Said in the program's words before the company
    // database's triggers refuse the same.
    void LifeAssertPeriodOpen();
    // LoadKanne's work; a new entry, which has no rows yet, opens its rows
    // without asking the database for them.
    int LoadVersion(int headId, bool newEntry);
    const db::Field *FLifeStateField = nullptr; // STATE_STR, once its text is bound
    // The posting's questions about the entry's partner and its input VAT:
    // 0 to go on, -2 when the user stops it.
    int ConfirmKandePartner(int headId, bool oneSubAccount, double sisendKM, bool interactive);

public:
    // --- head and row field rules, totals

    // A walk over the rows: their controls stay disabled while the guard
    // lives, and the row that was current is current again after it.
    rtl::ScopeGuard<std::function<void()>> WalkKandeRead();
    // Writes a field for a caller with OwnChange on: an empty text clears it.
    void SetFieldText(db::Field *field, const QString &text);
    // Writes the current row's field of that name (OwnChange on), reloading
    // the master row the text names into its cache.
    void SetReaFieldText(const QString &fieldName, const QString &text);
    // Recomputes Summad over all rows and tells OnSummadChanged.
    void CalcKandeSummad();
    // The current row's difference and the difference without it.
    void CalcReaVahe();
    // The base amount of the row from its row-currency amount and the rate.
    void CalcReaSumma(db::Field *valField, db::Field *baseField);
    // The set-text rule of the row-currency amounts: a number, or (with an
    // owner) an arithmetic expression; other is not used.
    void SetSummaText(db::Field *field, db::Field *other, const QString &text);
    // Gives the head and every row the presentation currency of the entry
    // date and recomputes the rows' base amounts.
    void UpdatePValKood();
    double GetKursMainData(const QString &valuuta, const QString &pvaluuta, rtl::TDateTime kuup);
    double GetYmardusTapsus(const QString &valuuta);
    // The common rule of typed dates: a date far from today is confirmed.
    void CheckDate(db::Field *field, const QString &text);
    void SetDateFromInputVar(db::Field *field, const QString &varName);
    // The display name of a document type; empty code: the head's.
    QString GetDokTyypNimi(const QString &kood);
    // The reference side from the head's document type.
    void UpdateDokKlass();
    void RefreshProjekt();
    // Commits trKanne (retaining) when the user's preference for the kind
    // of document (1 entry, 2 warehouse, 3 cash) asks for it.
    void CommitByPref(int kind);
    // Attaches the field rules above to head and rows when they open
    // (called once by the constructor).
    void InitFieldRules();
    // The fields that carry these rules already (fields outlive a close).
    std::vector<const db::Field *> FRuleFields;

    // --- row checks and row editing
    // Whether PostKanne runs CheckKandeRead (while the owner window shows).
    bool ReaKontrollid = true;
    // The trimmed account the current row had when its account last
    // changed; emptied for a new row.
    QString EelmKontoNr;
    // Appends the field's quoted label to the list of the rule it breaks (1
    // forbidden and filled, 3 mandatory and empty); true when it obeys.
    bool CheckDimensionRule(const db::Field &field, int rule, QString &keelatud, QString &kohustuslik);
    // The current row against its account's dimension rules and allowed
    // cash-flow classes; a problem appends the row's report to teade and
    // tells in raske whether it is more than a cash-flow class.
    bool CheckReaDimensions(QString *teade = nullptr, bool *raske = nullptr);
    // Whether a row is a debit row, given its debit and credit of one
    // currency: the side with a non-zero amount; a row with neither is a
    // debit row when its debit is not empty. A stored row holds 0 on its
    // unused side, a row being typed holds nothing there.
    static bool RowIsDebit(const db::Field *debit, const db::Field *credit);
    // All rows: false when posting must stop (the user was told why).
    bool CheckKandeRead();
    void SetSumLabels();
    // Gives the current row the account's default cash-flow class when the
    // row settles the entry's cash flow; otherwise, with clear, drops it.
    void SetDefaultRVKlass(bool clear);
    // Each: true when the error is the violation of its own foreign key and
    // the missing record was copied from the common database.
    bool HandleKontoFKError(const db::DbError &error, const QString &kontoNr);
    bool HandleRVKlassFKError(const db::DbError &error, const QString &rvkId);
    bool HandleKMKoodFKError(const db::DbError &error, QString &kmKood);
    // Copy the missing code from the general database, in a transaction of
    // their own, so that the entry being edited in trKanne is never
    // committed by a repair; true when it was added. They ask first, except
    // in the warehouse program for a user who is not the company's own
    // employee (OMA_TOOTAJA), who gets the code copied without a question.
    bool OfferAddKontoFromCentral(const QString &kontoNr);
    bool OfferAddRahavooFromCentral(const QString &rvkId);
    bool OfferAddKMKoodFromCentral(QString &kmKood);
    // True when the row's post is to be tried again.
    bool quKandeReadPostError(const db::DbError &error);
    // Posts the current row, repairing a missing account, cash-flow class or
    // VAT code and posting again; any other error reaches the caller with
    // the row still in edit.
    void PostKandeRida();
    void AssertPeriodOpen();
    void quKandeHeadBeforePost(db::DataSet &dataSet);
    void quKandeReadBeforePost(db::DataSet &dataSet);
    void quKandeReadBeforeInsert(db::DataSet &dataSet);
    void quKandeReadNewRecord(db::DataSet &dataSet);
    void quKandeHeadAfterOpen(db::DataSet &dataSet);
    void quKandeReadAfterOpen(db::DataSet &dataSet);
    void quKandeHeadPVAL_KOODChange(db::Field &field);
    void quKandeHeadPVAL_KOODSetText(db::Field &field, const QString &text);
    void OnSetInputTextCheck(db::Field &field, const QString &text);
    void quKandeReadALLKONTO_NRChange(db::Field &field);
    void quKandeReadKONTO_NRChange(db::Field &field);

private:
    // Attaches the row-editing handlers (called once by the constructor).
    void InitRowEditing();
    // The fields that carry these handlers already (fields outlive a close).
    std::vector<const db::Field *> FRowEditFields;

public:
    // --- open-item choice for rows
    // One open item chosen in the open-items list.
    struct TOpenItem {
        QString ValKood;
        int AllkontoNr = 0;
        int Pool = 0; // 1 a debit row settles it, otherwise a credit row
        QString KontoNr;
        QString ArveId;
        double Summa = 0; // open amount in the item's currency
        QString KmKood, LepingId, ProjektId, RiigiKood; // empty: none
    };
    // One call of the reference and open-items lists: what the row hands
    // them and what they give back.
    struct TViiteValik {
        QString Otsing; // the typed text
        db::Transaction *Transaction = nullptr;
        QString SaldoVal; // currency of Saldo
        double Saldo = 0; // what the entry lacks without the current row
        rtl::TDateTime Kuup = 0;
        QString SelgitusFilter;
        bool KoguVolgLubatud = false; // the whole-balance box is offered
        bool KoguVolg = false; // in/out: its choice
        bool MitmikValik = false; // several open items may be chosen
        int ReaId = 0;
        int HeadId = 0;
        int Pool = 0; // in: the side to start on; out: 0 references list, 1 or 2 open item, -1 cancelled
        QString ValKood;
        int AllkontoNr = 0;
        QString KontoNr;
        QString Nimi; // the name offered for a new reference
        // out: the chosen reference (empty: cancelled), whether open items
        // were chosen, and those items, the first chosen first
        QString ArveId;
        bool Valitud = false;
        std::vector<TOpenItem> Kirjed;
    };
    using TViiteValija = std::function<void(TViiteValik &)>;
    // The lists are windows above this module: the window library installs
    // them; without them ChooseRowViide raises "Viidete valik ei ole saadaval".
    static void InstallViiteValija(TViiteValija valija);
    static bool HasViiteValija();
    // Shows the installed lists for the call; raises "Viidete valik ei ole
    // saadaval" when none is installed.
    static void ChooseViide(TViiteValik &valik);
    // The remembered whole-balance choice, for the whole program run.
    static bool KoguVolaSaldo;
    // Lets the user pick the current row's reference or open items; open
    // items set the row (and make one more row per further item) so that
    // they settle what the entry lacks.
    void ChooseRowViide(const QString &otsing, const QString &nimi, bool post, bool pooleSuunas);
    // The head's explanation without its document part.
    QString GetSelgitusFilter();

    // --- input variables, automatic entries, source-document record

    // The posting description being expanded. A module that owns it frees it
    // when another is set and when the module goes.
    ContDesc *Konteering = nullptr;
    std::unique_ptr<ContDesc> KonteeringOwned; // set when the module owns it
    void SetKonteering(ContDesc *desc, bool owned);
    // The head group and the group being made, with their input variables;
    // the lists live only while an entry is built from the description.
    ContVarGroup *HeadGroup = nullptr;
    ContVarGroup *CurGroup = nullptr;
    std::unique_ptr<TContInpVars> HeadInpVars;
    std::unique_ptr<TContInpVars> CurInpVars;
    // Replaces the list in slot by one variable per definition of the group.
    void NewContInputList(ContVarGroup *group, std::unique_ptr<TContInpVars> &slot);
    // The current group's variable of that exact name, else the head
    // group's; null when neither has one.
    ContInpVar *FindContInpVar(const QString &name);

    // Expands Konteering into the entry open for editing; with post set the
    // entry is posted, and one that does not end valid is cancelled.
    void MakeKanneFromDesc(bool post);

    // Running totals of an entry being built, read as the system variables
    // "$Y$_TOTAL_D" ... "$Y$_REF_LOOKUP_SUM".
    struct TJooksvadSummad {
        double TotalD = 0, TotalK = 0;
        double CurrentD = 0, CurrentK = 0, CurrentDVal = 0, CurrentKVal = 0;
        double GroupD = 0, GroupK = 0, GroupDVal = 0, GroupKVal = 0;
        double RefLookupSum = 0; // set by the reference-balance function only
        void ClearCurrent() { CurrentD = CurrentK = CurrentDVal = CurrentKVal = 0; }
        void ClearGroup() { GroupD = GroupK = GroupDVal = GroupKVal = 0; }
    } Jooksvad;
    // What the row posting handler adds for each row posted while BatchMode
    // is on: base and row-currency debit and credit.
    void AddJooksvadSummad(double dSum, double kSum, double dSumVal, double kSumVal);

    // The numeric-variable handler a plain module's creator may plug in;
    // asked before every other source of a formula's variables.
    std::function<double(const QString &name, bool &found)> OnGetSystemVar;

    // A row template's currency, and its reference by the template's search
    // mode (mode 4 finds or adds the reference by name in trUusViide and
    // commits it at once).
    QString ReaValuuta(const TRowDesc &row);
    void MakeReaViide(const TRowDesc &row);
    // References the expansion added, remembered until the entry is posted
    // or given up: DropNewViited removes those that no row of an entry
    // other than headId uses, KeepNewViited forgets them. An entry built
    // without posting is given up by its caller, who drops them after
    // cancelling it.
    std::vector<int> NewViited;
    void DropNewViited(int headId);
    void KeepNewViited() { NewViited.clear(); }

    // The source document's facts, gathered once per built entry by
    // LoadAlusDokAndmed, in the order of the operations that give them.
    struct TAlusDokAndmed {
        double DokKuup = 0;
        double MakseAeg = 0;
        double DokSumma = 0; // never negative after gathering
        double DokKokkuSumma = 0; // sign changed with DokSumma
        qint32 DokKlass = 0;
        qint32 DokID = 0;
        qint32 Int1 = 0;
        QString ValKood;
        qint32 ResOpt = 0;
        qint32 Int2 = 0;
        QString DokNr;
        QString DokTegNimi;
        QString Selgitus;
        QString Viitenumber;
        double Float1 = 0;
        bool Flag1 = false;
        qint32 PartID = 0;
        qint32 Int3 = 0; // GetLepingID
        qint32 Int4 = 0; // GetMakseTID
        bool KreeditArve = false; // the gathered sum was negative
        bool MakseDok = false; // warehouse document with subledger option 3 or 4
        qint32 ResVID = 0;
        qint32 ResLaekID = 0;
    } AlusDok;
    // Opens the base document's head row in quAlusdokAndmed; false when the
    // document names none.
    bool OpenAlusDokAndmed();
    // A named variable of the source document through GetContVar; one the
    // document does not know raises.
    rtl::TDateTime GetDokVarDate(const QString &name);
    double GetDokVarFloat(const QString &name);
    QString GetDokVarStr(const QString &name);
    qint32 GetDokVarInt(const QString &name);
    // The price hook of document modules: true with the module's own price
    // of the article for the partner; the base has none.
    virtual bool GetSpecialPrice(
        const QString &artId, int partId, rtl::TDateTime kuup, const QString &valKood, double &price);
    // The warehouse document module's notice that an article is in a stock
    // count, given the article and its name; the base shows nothing.
    virtual void ShowStockCountNotice(const QString &artId, const QString &text);
    // Set while the module serves a stock-count document, with the act that
    // the document belongs to (0: none): the act's own articles are no
    // warning there, and the costing leaves the act out.
    bool StockCountModule = false;
    int StockCountActId = 0;

    // --- currency revaluation
    // Outcomes of a revaluation run; each is also the index of its log text.
    enum TValKorrTulemus {
        vkKorras = 0,
        vkKontolPoleKorrKontosid = 1,
        vkKorrKontodMaaramata = 2,
        vkKorrKontodPuuduvad = 3,
        vkPuudubKurss = 4,
        vkPoleVajalik = 5,
    };
    // The log text of an outcome, translated.
    static QString ValKorrTekst(int tulemus);
    // Writes one correction entry for the foreign-currency balances of the
    // accounts that have revaluation accounts, valued at the rate of
    // kursiKuup, and logs the run in KORR_LOG. The filters are texts as
    // typed; an empty one selects everything. On vkKorras the entry stays
    // open for the caller to post or cancel, the log row with it; every
    // other outcome has committed its log row when it returns.
    int ValKorrKanded(const QString &kursiKuup, const QString &lopuKuup, QStringList &probleemid,
        const QString &valKood, const QString &allkontoNr, const QString &kontoNr);
    // The end of a run that made no entry to keep: logs the outcome, cancels
    // the entry begun and commits both transactions.
    void EndValKorr(bool kanneTehtud, int tulemus);

    // --- lookup services
    int FindArveByKliendiViide(const QString &kliendiViide);
    int FindAllkontoByKliendiViide(const QString &kliendiViide);
    // The contract running on the day (0: the entry date), else the latest.
    int FindLepingIseByViide(const QString &viiteNr, rtl::TDateTime kuup);
    int GetLepingProjektID(int lepingId);
    // Generates and stores one when the partner has none.
    QString GetPartnerViitenumber(int partId);
    // Null for an id of 0; a contract not found raises.
    std::shared_ptr<kanne::LepValBuf> GetLepingValuutad(int lepingId);
    QString GetLepingArvVal(int lepingId);
    QString GetLepingGraafVal(int lepingId);
    QString GetLepingViitenr(int lepingId);
    int GetLepingTarbijakrediit(int lepingId);
    QString GetLaduRiikKood(int laduId);
    // The VAT numbers valid on the day (0: the entry date); empty when none.
    QString GetLaduKMRegNr(int laduId, rtl::TDateTime kuup);
    QString GetPartnerRiikKood(int partId, int kohtId);
    QString GetPartnerKMRegNr(int partId, int kohtId, rtl::TDateTime kuup);
    // The price list of the contract, else of the partner, valid on the day.
    int GetHinnakiriID(int partId, int lepingId, rtl::TDateTime kuup);
    double GetPartnerSoodustus(int partId, int lepingId, rtl::TDateTime kuup);
    double GetMyygiMaksuMaar(const QString &mmKood);
    int GetSeotudPartnerLiik(int partId, rtl::TDateTime kuup);
    int GetAllkontoPartID(int allkontoNr);
    // The partner by its outside id (byExtId) or code, in trKanne; 0 when
    // none or without a finder.
    int FindPartnerByExtID(const QString &text, bool byExtId);

    // --- template variables and functions
    // What the reference-balance function leaves behind, read as the
    // variables "$Y$_REF_LOOKUP_NAME" ... "$Y$_REF_LOOKUP_ARVE_ID"; nothing
    // sets the name, which stays empty.
    QString RefLookupName;
    QString RefLookupKontoNr;
    QString RefLookupAllkontoNr;
    QString RefLookupArveId;
    // Looks an input variable with a finder kind up once: its value becomes
    // the key found and its lookup text the name; a failed lookup is tried
    // again on the next use.
    void ResolveContInpVar(ContInpVar *var);
    // The value of one argument text of a "$" call: a quoted text, a
    // variable, a nested call or a formula; anything else raises.
    VarData EvalFuncArgument(const QString &text);

    // --- the warehouse program's build (kanneladu.cpp)
    // The warehouse subledger module is a library above this one; it
    // installs its maker. Without one, a posting that needs the subledger
    // raises "Laoreskontra ei ole saadaval".
    using TResModuleMaker = std::function<TReskontraKanneModule *(QObject *owner)>;
    static void InstallResModuleMaker(TResModuleMaker maker);
    static bool HasResModuleMaker();
    // The module's own subledger module, made with the application as owner
    // on first use; the module holds one reference to it until it goes.
    TReskontraKanneModule *GetResModule();
    // Null while the module never needed the subledger.
    TReskontraKanneModule *ResModule() const;
    // Whether subledger rows belong to the document: only in the warehouse
    // program, in a company that keeps a subledger (KASUTA_RESK above 0),
    // for a transaction kind whose subledger option is not 0.
    bool KeepsSubledgerRows();
    // The contact person (null for an id of 0 or less, or one the finder
    // does not know); the ten used last are kept.
    std::shared_ptr<KontaktIsikData> GetKontaktIsikData(int isikId);
    std::unique_ptr<TSharedCache<KontaktIsikData>> KontaktIsikCache;
    static constexpr int KontaktIsikCacheLimit = 10;
    // The currency's name by its (trimmed) code; empty when unknown.
    QString GetValNimi(const QString &valKood);
    // The partner's ISIKU_TYYP; -2 for no partner or an unknown one.
    int GetPartnerIsikuTyyp(int partId);
    // A dataset's pending insert or edit posted, or cancelled; a closed
    // dataset is left alone.
    static void PostPendingEdits(db::DataSet &dataSet);
    static void CancelPendingEdits(db::DataSet &dataSet);
    // Posts what is pending, then closes.
    static void CloseDataSetSaving(db::DataSet &dataSet);

private:
    void ReleaseResModule();
    // Watched, so that a module freed by its last other user reads as gone.
    QPointer<QObject> FResModule;

public:
    // --- document dependency engine
    // The warehouse document module's share in the engine: its head and
    // rows, the rows' after-post handler that computes the document's totals
    // and VAT groups, and two flags: set while a grid recalculates its rows
    // (the handler then leaves the totals, which follow once at the end) and
    // while the head's before-post runs. Null for every other module.
    struct TLDokDepRows {
        db::DataSet *Head = nullptr;
        db::DataSet *Rows = nullptr;
        std::function<void()> RowsAfterPost;
        // Moves on whenever the document's stored head or rows may have
        // changed (DataSet::ChangeStamp of its datasets).
        std::function<quint64()> WriteStamp;
        // The same without the head's own writes, for a statement that does
        // not read the stored head (ReadsStoredHead of its text): the head's
        // saves of a new document then leave its answer standing. Unset, a
        // statement follows WriteStamp.
        std::function<quint64()> RowsWriteStamp;
        std::function<bool(const QString &sql)> ReadsStoredHead;
        bool RowsRecalculating = false;
        bool HeadPosting = false;
        // Asked before a change of the rows recalculates the head, and after:
        // whether the head's pending edit is only the totals earlier changes
        // of the rows gave it, and whether the module keeps the new totals
        // for the head's next save instead of posting them now. Unset, the
        // head is posted after every change of the rows.
        std::function<bool()> HeadPendingIsTotals;
        std::function<bool()> KeepHeadTotals;
        // Whether a row changed in hand keeps its formulas' values in its
        // edit until it is stored, where it was stored at every change of a
        // field: its article and its quantity are then written together.
        // Unset, the row is stored at every change.
        std::function<bool()> KeepRowInHand;
        // Whether what a change of the row in hand gives the head (its
        // totals, the VAT rows) may wait for the row's post, worked out once
        // for the row's fields together: true where nobody looks at the head
        // meanwhile but through the document's values, which work it out
        // when read. Unset, the head follows every change of the row.
        std::function<bool()> HeadWaitsForRow;
        // Whether it may wait past the row's post as well: what the stored,
        // cancelled or deleted rows give the head is then worked out once, at
        // the end of the filling (or when read through the document's values,
        // or taken along by a walk), and a new row's formulas wait for its
        // post. Unset, the row's post works it out.
        std::function<bool()> HeadWaitsForFill;
        // The head fields the change rule of a head field reads, where a
        // program fills a new document's head: a change of the head waits
        // then for the head's post (or a read), the changes together worked
        // out once, unless a waiting change reaches what the next change's
        // rule reads. False for a rule whose reads are not known: the
        // changes waiting are worked out before it runs. Unset, no change of
        // the head waits.
        std::function<bool(const QString &field, QStringList &reads)> HeadRuleReads;
    };
    virtual TLDokDepRows *LDokDepRows() { return nullptr; }
    // Builds the dependency object with the form's grids as nodes, as the
    // warehouse document module binds its screen form; the finance program
    // makes no grid nodes, so there it is SetDocDep.
    void SetDocDepWithGrids(class TDocFormDesc *desc);
    // The full recalculation of the attached screen form; raises when none
    // is attached.
    virtual int RecalcDocDep();
    // The value of the dependency node of that name (a head field or form
    // variable) as text or as a number; false when there is no such node.
    bool DocDepValue(const QString &name, QString &text);
    bool DocDepNumber(const QString &name, double &value);
    class DocDep *GetDocDep() const { return FDocDep; }
    class TDocFormDesc *DocForm = nullptr; // the attached description, not owned

private:
    void FreeDocDep();
    class DocDep *FDocDep = nullptr;

public:
    // --- batches of warehouse rows
    // One batch of an article (its serial or batch number and the data of
    // the rows that brought it in); dates as date-time numbers, 0 none.
    struct ArtPartiiData {
        QString SnNum;
        QString PartiiLisainfo;
        QString PartiiEan;
        rtl::TDateTime KolblikKuni = 0;
        rtl::TDateTime PartiiTootmAeg = 0;
    };
    // One row of the batch-stock query as the choice list shows it.
    struct TPartiiRida {
        QString ArtId, SnNum, PartiiLisainfo, PartiiEan;
        rtl::TDateTime KolblikKuni = 0, PartiiTootmAeg = 0, EsimeneOst = 0;
        double Jaak = 0;
    };
    // One showing of the batch choice list: the rows, the caption and the
    // settings name; Valitud in: the row it stands on, out: the chosen row,
    // -1 when the list was closed without a choice.
    struct TPartiiValik {
        QString Caption;
        QString SettingsName;
        const std::vector<TPartiiRida> *Read = nullptr;
        int Valitud = 0;
    };
    using TPartiiValija = std::function<void(TPartiiValik &)>;
    // The list is a window above this module, installed by the window
    // library; without it ChoosePartii raises "Partii valik ei ole saadaval".
    static void InstallPartiiValija(TPartiiValija valija);
    static bool HasPartiiValija();
    // The serial number of a batch with stock: chosen automatically (the
    // first to expire) or by the user; " " a chosen batch without a number,
    // "  " none applies, none found or the user gave up, "" the free list
    // closed without a choice. An unknown article raises "Tundmatu artikkel".
    QString FindPartii(const QString &artId, int laduId, const QString &snNum, bool automaatne, int minKogus,
        rtl::TDateTime kuup);
    // Reads the batches with stock into PartiiOtsija; true when there is one.
    bool OpenPartiiOtsija(const QString &artId, int laduId, int minKogus, rtl::TDateTime kuup);
    // 1 when a batch was chosen (PartiiOtsijaRida stands on it), else 2.
    int ChoosePartii(bool kinnita);
    // The batch by its serial number, from the cache or the stock rows.
    std::shared_ptr<ArtPartiiData> GetPartiiData(const QString &artId, const QString &snNum);
    // The cached batch of the article, or null; never reads the database.
    std::shared_ptr<ArtPartiiData> FindArtPartiiData(const QString &artId, const QString &snNum) const;
    std::vector<TPartiiRida> PartiiOtsija;
    int PartiiOtsijaRida = -1;

private:
    // Batches by article and serial number.
    std::map<QString, std::map<QString, std::shared_ptr<ArtPartiiData>>> FPartiiCache;

public:
    // --- automatic entry from a transaction kind
    // One question of the input dialog: the first of a cycle (mode 0, with
    // the new entry's number, the fields set to the variables' default
    // texts first) or a correction question after the checks (mode 1 after
    // warnings, 3 after errors: no "save and new", "Salvesta selline" answers
    // 1 and "Loobu" 2, the errors-and-warnings lines shown beside it).
    struct TContInputKysimus {
        TContInpVars *Vars = nullptr;
        QString Caption; // the description's name
        int Mode = 0;
        int KandeNr = 0; // 0 in correction questions
        QStringList Teated;
    };
    // The dialog's answers.
    enum TContInputVastus {
        cvSalvestaJaLopeta = 1,
        cvLopeta = 2, // also the dialog closed
        cvSalvestaJaUus = 4,
        cvNaita = 5,
    };
    // The windows of the automatic entry sit above this module; the window
    // library installs them. Kysi stores the typed values into the variables
    // before it answers 1, 4 or 5; Naita hands the unposted entry and the
    // module to the non-modal entry window; Paranda shows a refused entry
    // modally for correction, info explaining the refusal (empty: none).
    struct TTehLiikAknad {
        std::function<int(TdmKanne &, TContInputKysimus &)> Kysi;
        std::function<void(TdmKanne &)> Naita;
        std::function<void(TdmKanne &, int tulemus, const QString &info)> Paranda;
    };
    static void InstallTehLiikAknad(TTehLiikAknad aknad);
    static bool HasTehLiikAknad();
    // Puts each variable's default text into the dialog's edit "edEdit<i>"
    // and forgets the key a lookup left in its tool tip.
    static void SetContInputDefaults(QWidget *dialog, TContInpVars *vars);
    QString KonteeringNimi; // KONTO_NIMI of the description read last
    // Head group and head list ready, the entry and document dates tested
    // against the period locks.
    void PrepareKonteering();
    // Evaluates the hidden variables, runs every variable's mandatory and
    // warning check and puts one line per fired check into teated; never
    // raises (an error becomes a line and counts as one).
    void CheckContInpVars(int &vigu, int &hoiatusi, TContInpVars *vars, QStringList &teated);
    // True when the condition held and a line was added.
    bool CheckContCondition(
        const QString &tingimus, const QString &teade, QStringList &teated, const QString &eesliide);
    // The origin code of an interactive automatic entry.
    static constexpr int ParitoluTehLiik = 31;

    // --- posting
    int PostKanne(bool commit = false);
    // Set by a caller that takes a refused entry back whole, to a savepoint
    // of its own and with nothing committed on the way (a document's
    // confirmation): a build from the description may then post its head
    // before the rows are written (PostHeadBeforeRows), and PostKanne checks
    // the rows as ever and refuses what the posting would.
    bool HeadBeforeRows = false;
    // The row insert under a head posted already: the state and the head's
    // copies come from the posted head in the same statement, the rest as
    // upKandeRead writes it; empty when that insert has another shape.
    static const QString &KandeReadInsertUnderPostedHead();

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
    // As LoadPartnerData, for an article. forRow: a row's article,
    // whose VAT rate the row's formulas ask next; it is read in the same
    // statement for the country and day of the module's last question, as
    // its sales price for the last question of $ART_MYYGI_HIND (the
    // function's last answer when the procedure gives one), and what few
    // formulas ask waits for them (EnsureArtExtras).
    std::shared_ptr<kanne::ArtData> LoadArtData(const QString &artId, bool forRow = false);
    // The main supplier and sales-tax exemptions a row's read left out.
    void EnsureArtExtras(kanne::ArtData &art);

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
    // The country, day and reach of the last VAT-rate question put to the
    // database (GetArtKMID): only the question, which a row's next article
    // asks again with its data.
    struct TArtKmAsk {
        QString Riik;
        QDate Day;
        bool UntilNextChange = false;
    };
    std::optional<TArtKmAsk> LastArtKmAsk;
    // The last question $ART_MYYGI_HIND put to the database, which a row's
    // next article asks again with its data for its own (its answer unused).
    std::optional<TDocumentLookups::TSalesPrice> LastSalesPriceAsk;
    std::unique_ptr<TSharedCache<RRmtpAllikaData>> RAllikasCache;
    std::unique_ptr<TSharedCache<RRmtpRvKoodData>> RRahavooCache;
    std::unique_ptr<TSharedCache<RRmtpTegAlaData>> RTegevusalaCache;
    std::unique_ptr<TSharedCache<kanne::RmtpTehPartData>> RTehPartCache;
    // Leasing-contract values by contract id, without a limit.
    std::vector<std::shared_ptr<kanne::LepValBuf>> LepValList;

private:
    // The module's place among the program's partner listeners: a partner
    // or place changed anywhere drops its cached record here.
    int m_partnerListener = 0;

    // The lookup statements, prepared on first use and kept prepared.
    struct Lookups;
    std::shared_ptr<Lookups> FLookups;
    Lookups &lookups();

public:
    // The queries of the "$" functions, kept prepared between calls: a
    // document's formulas run the same few statements for every row. Each is
    // lent to one running call at a time and comes back when the call ends.
    std::unique_ptr<db::Query> LendFuncQuery(const QString &sql);
    void ReturnFuncQuery(std::unique_ptr<db::Query> query);

private:
    std::vector<std::unique_ptr<db::Query>> FFuncQueries;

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

    // The head of the build is posted and its rows are written under it,
    // with FRowInsert's statement in the rows' insert meanwhile.
    void PostHeadBeforeRows();
    void EndHeadBeforeRows();
    bool FHeadPosted = false;
    QString FRowInsert;

    QWidget *FOwner = nullptr;
    int FHeadId = 0;
    bool FUpdateBound = false;
};
