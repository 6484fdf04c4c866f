#pragma once

// The data module of one warehouse document at a time (sales and purchase
// invoices, deliveries, transfers, orders, write-ons and write-offs): the
// head of one version with its rows, VAT rows, extra-cost links, printed
// balances, log and card payments, all in the entry transaction trKanne of
// the journal-entry module it derives from, which also holds the document's
// journal entry. A module serves one document kind at a time (document type
// and transaction kind) and takes the kind's flags from its screen form.
//
// The document's versions are made by the company database's procedures
// (db/company/119_ldocuments.sql); the module opens the version they name.
// Windows share a module through UseCount; generators make one, call
// CreateLDok, fill it, confirm it with PostLDok and free it.

#include "common/dbcore/maindata.h"
#include "platform/db/memtable.h"
#include "warehouse/documents/dokkanne.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TDocDesc;
class TDocFormDesc;
class TGridColDesc;
class TGridDesc;
class LDokForm;
struct TChangeCounters;

namespace warehouse
{

// One VAT group of the rows: the taxable amounts of the rows with one VAT
// rate id, in the base and the document currency.
struct TKMMaksustatav {
    int KmId = 0;
    double Maar = 0; // percent
    double KmMaksust = 0, KmMaksustVal = 0;
    double EttemKmMaksust = 0, EttemKmMaksustVal = 0;
    double MaksmataKmMaksust = 0, MaksmataKmMaksustVal = 0;
};

// The sums over the rows that the document variables publish under these
// names (SUM_HIND is the sum of the rows' HIND, and so on).
struct TLDokReaSummad {
    double SUM_HIND = 0, SUM_HIND_VAL = 0;
    double SUM_KM_MAKSUST = 0, SUM_KM_MAKSUST_VAL = 0;
    double SUM_ETTEM_KM_MAKSUST = 0, SUM_ETTEM_KM_MAKSUST_VAL = 0;
    double SUM_MAKSMATA_KM_MAKSUST = 0, SUM_MAKSMATA_KM_MAKSUST_VAL = 0;
    double SUM_KOGUS = 0, SUM_KOKKU = 0, SUM_KOKKU_VAL = 0;
    double SUM_KOKKU_SOOD = 0, SUM_KOKKU_SOOD_VAL = 0;
    double SUM_SOETUS_SISSE = 0, SUM_SOETUS_VALJA = 0;
    double SUM_SS_KOKKU = 0, SUM_SV_KOKKU = 0, SUM_SS_YHIK = 0, SUM_SV_YHIK = 0;
    double SUM_SOODUSTUS = 0;
    double SUM_NETO_KAAL = 0, SUM_BRUTO_KAAL = 0;
    double SUM_KAUBAD_KOKKU_VAL = 0, SUM_SOETUSE_LISAKULUD_VAL = 0, SUM_MUUD_LISAKULUD_VAL = 0;

    // The sum of that variable name; null for a name that is none of them.
    const double *Find(const QString &name) const;
};

// The document that holds a merged row, and the order a row came from.
struct TKoondatudDokData {
    int ReaId = 0;
    int HeadId = 0;
    int DokNr = 0;
    int GetKey() const { return ReaId; }
};
struct TTellDokData {
    int ReaNum = 0;
    int HeadId = 0;
    int DokNr = 0;
    int ReaId = 0;
    int GetKey() const { return ReaNum; }
};

class TdmLDokDesktop : public TdmDokKanneDesktop
{
    Q_OBJECT
public:
    TdmLDokDesktop(TdmTolvarMainData &mainData, TdmLaduMainData &ladu, QObject *owner = nullptr);
    ~TdmLDokDesktop() override;

    TdmLaduMainData &LaduData;

    // --- datasets of the open version (all in trKanne)
    db::Query quLDokHead;
    db::Query quLDokRead; // rows, with the article's unit YHIK
    db::Query quLDokKM; // VAT rows the document keeps
    db::Query quKMStatic; // VAT rows computed from the rows, read only
    db::Query quLDokLisa; // extra-cost documents linked to this one
    db::Query quLDokSaldod; // balances printed on the document
    db::Query quLDokLog; // log of every version, read only
    db::Query quMyygiKaardiLaek; // card payments of the sale
    // The procedures of the life cycle and the lookups it makes.
    db::Query quUusLDok;
    db::Query quEditLDok;
    db::Query quCancelLDok;
    db::Query quKustutaLDok;
    db::Query quKoondaRead;
    db::Query quLDokEelmVerID;
    db::Query quMasterID;
    // The edit statements of rows, VAT rows and extra-cost links, bound to
    // their datasets only in the editing states; the head's own, which it
    // keeps, are taken away in the other states by making it read only.
    db::UpdateSql upLDokHead, upLDokRead, upLDokKM, upLDokLisa;

    // --- the kind
    QString DokTyypKood;
    QString TehLiikKood;
    bool MuudabLadu = false;
    bool MuudabBronni = false;
    bool TahabLaekumist = false;
    bool TahabTasumist = false;
    bool Ymarda = false;
    // The bound screen form, not owned; null before a kind is bound.
    TDocFormDesc *Form() const { return FForm; }

    // --- state
    // Set by a new document while it opens, so that the first opening does
    // not recompute the field dependencies the creation recomputes anyway.
    bool Avamisel = false;
    // The VAT rows shown (quKMStatic or quLDokKM), chosen at opening; null
    // when the form has no VAT grid.
    db::Query *KMDataSet = nullptr;
    bool KMNahtav = false;
    // MADE_BY and MADE of the version an edit started from.
    QString SavedMadeBy;
    QDateTime SavedMade;
    // The rows' order: its column and direction.
    QString RowOrderField = QStringLiteral("REA_NR");
    QString RowOrderDir = QStringLiteral("ASC");
    // Raised and lowered by the windows that show the module.
    int UseCount = 0;
    // Whether a program fills the rows now (TProgramFill), nobody looking at
    // the head meanwhile but through the document's values: what the rows
    // give the head (its totals, the VAT rows) waits for the filling's end,
    // past each row's post (unless every change is committed), and a new
    // row's formulas for its post. Not BatchMode, which also changes the
    // entry's variables, the explanation's text and the commits of the rows.
    bool ProgramFillsRows() const { return FProgramFills > 0; }
    // The new row a program fills as its formulas leave it now: they wait
    // for its post meanwhile, for a program that reads the row's fields
    // back as it fills them.
    void WorkOutRow();
    // What the rows filled so far give the head, now: the end of a filling,
    // or a window showing the document in the middle of one.
    void WorkOutHead();
    // The head fields the change rule of a head field reads (its own field
    // aside); false for a field whose rule is not the module's own.
    static bool HeadRuleReads(const QString &field, QStringList &reads);

    // --- row totals
    TLDokReaSummad ReaSummad;
    std::vector<TKMMaksustatav> KMGrupid; // in the order the rows name them
    bool PoordArtikkel = false; // a taxed row's article is under the reverse charge
    // Recomputes the totals over every row; fires OnReadChanged.
    void CalcReaSummad();
    // The totals as the rows stand: while a program fills the rows, a change
    // of them leaves the totals for their next read (the variables, the
    // head's save) or the filling's end, where every change of a row summed
    // every row again.
    void EnsureReaSummad()
    {
        if (FReaSummadWaits) CalcReaSummad();
    }
    std::function<void(TdmLDokDesktop *)> OnReadChanged;

    // --- the kind and the life cycle
    // STATE of the open head; -1 when none is open.
    int GetLDokState();
    // Binds the kind's screen form (may be null): its dependency engine and,
    // for a warehouse form, its five flags.
    virtual void SetDocForm(TDocFormDesc *form);
    // Binds the kind of the transaction kind from the master data module's
    // warehouse descriptions; raises "Puudub tehinguliigi '<code>' kirjeldus"
    // when it has none.
    void SetTehLiik(const QString &tehLiik);

    // 0 opened; -1 no such head; -2 an error (shown); else the entry
    // engine's result when the linked entry does not load.
    int OpenLDok(int headId);
    // Saves pending edits and closes: 0, or -3 with the document still open.
    int CloseLDok();
    // A new document of the kind in the family (0: its own): its head id,
    // or -4. The head stays in edit mode.
    int NewLDok(int familyId, const QString &viitenumber = QString());
    // An editing version of the open valid document: its head id, the
    // procedure's refusal (the valid version open again) or -100.
    int EditLDok(bool refresh);
    // Drops the editing version: 0 with the previous version open read
    // only, -11 when there was none (a new document; nothing is left).
    int CancelLDok();
    // 0 when the document was deleted (and closed), else the refusal with
    // the document open as it was, its journal entry and subledger rows kept.
    int DeleteLDok();
    // For generators: binds the kind when it is another and makes a new
    // document; its head id. Raises rather than returning a failure.
    int CreateLDok(const QString &tehLiik, const QString &viitenumber = QString());
    // Takes the rows of a valid document into the open one, its amounts
    // times the rates.
    void MergeRows(int srcHeadId, double valKurss, double pValKurss);
    // Why the last opening or closing failed (-2, -3).
    QString LastError;

    // --- mass posting
    int OpenSourceRow() override;
    int EditDok() override;
    void PostDok() override;
    void CancelDok() override;
    bool PostsDocuments() const override { return true; }
    bool KeepsEntryTransaction() override { return true; }
    // Keeps the author and time of the version a recalculation started
    // from, and stamps who recalculated it.
    void MarkRecalculated() override;
    // With a warning list attached the text becomes the document's line in
    // it; otherwise the engine's box.
    void ShowWarning(const QString &text) override;
    // The article of the document is in a stock count: the installed shower
    // gets the article, its name and the warehouse of the current row (its
    // source, else its target; the head's when the row names none). Nothing
    // shows while none is installed.
    void ShowStockCountNotice(const QString &artId, const QString &text) override;
    using TStockCountNoticeShower
        = std::function<void(const QString &artId, const QString &name, int warehouse)>;
    static void SetStockCountNoticeShower(TStockCountNoticeShower shower);

    // --- caches and lookups
    // The document that holds the merged row; null for 0 or one no document
    // holds (and then nothing is cached).
    std::shared_ptr<TKoondatudDokData> GetKoondatudDokData(int reaId);
    // The order row of that row number in state 0 or 4; null for 0 or none.
    std::shared_ptr<TTellDokData> GetTellDokData(int reaNum);
    // The first document that carries the open one as an extra-cost
    // document (-1: none); names gets all their display names joined by
    // ", ", count one more per document.
    int ListExtraCostOwners(QString &names, int &count);
    static QString DocDisplayName(
        const QString &tegNimi, const QString &dokTyyp, const QString &tegNr, const QString &dokNr);
    // The row price column the user types in; null without a row grid.
    TGridColDesc *GetPriceInputField(bool preferNoFormula);
    // Whether a typed character may enter the field: the key fields take any
    // text (a code or a name the field rules resolve), the amount fields an
    // arithmetic expression, other numbers digits, signs and separators.
    bool FieldAcceptsChar(const db::Field &field, QChar ch) const;

    // --- document variables and VAT sums
    // The document's values by the names posting descriptions, print forms
    // and texts use: head, current row, its article and current VAT group.
    // A name outside the vocabulary, or one whose source is missing, leaves
    // the variable as it was.
    void GetContVar(TContInpVar *var) override;
    // ARVE_READ walks the rows, KAIBEMAKSU_ASJAD the VAT groups shown; the
    // walk moves the dataset's own cursor. Other groups have no rows.
    bool FirstInGroup(TContVarGroup *group) override;
    bool NextInGroup(TContVarGroup *group) override;
    // The SUM_ sums and DOK_KMS_ERI; other names go to the engine. Nothing
    // is rounded here: the form's formulas round.
    double GetSystemVar(const QString &name, bool &found) override;
    // L_DOK_READ_ID, HK_ID, PVAL_KOOD and SN_NUM answered at once, without
    // the formula evaluator; anything else is the engine's.
    VarData EvalExpression(const QString &expression, int valueType) override;
    // Whether the head's totals, which read the variables headVars names,
    // change with that row column (blanks around it do not count): the
    // dependency engine then recomputes the head when the column changes.
    using TdmKanne::UsesGroupSums;
    bool UsesGroupSums(const QStringList &headVars, const QString &column) override
    {
        return HeadReadsColumnSums(headVars, column);
    }
    static bool HeadReadsColumnSums(const QStringList &headVars, const QString &column);
    // Whether a statement of the form reads the stored head (names its
    // table): only such a statement is run again after the head's save.
    static bool StatementReadsStoredHead(const QString &sql);
    // The domestic reverse charge holds and a row's article is under it: the
    // tax sums are then 0.
    bool ReverseChargeApplies();
    // The totals over the VAT rows shown (KMDataSet), kept by
    // ArvutaKMReadKokku.
    struct TKMReadKokku {
        double MaksuSumma = 0, AluneSumma = 0;
        double EttemAluneSumma = 0, EttemMaksuSumma = 0;
        double MaksmataAluneSumma = 0, MaksmataMaksuSumma = 0;
    } KMReadKokku;
    // Recomputes KMReadKokku from KMDataSet, whichever VAT dataset fired it;
    // a column other than MAKSU_SUMMA that the rows lack adds nothing.
    void ArvutaKMReadKokku(db::DataSet &fired);

    // --- row prices, limits and row order
    // Whether the current row's price column takes the price-list price
    // after a change of the field (a column name of the rows).
    bool UsesListPrice(const QString &field);
    // Puts the price-list price into the row's price column; false, with
    // the row unchanged, when there is none to take or it cannot be taken.
    bool CalcSalesPrice(const QString &field, bool showMessages);
    // True when the document's total exceeds its contract's upper limit;
    // text (when given) then says so, with the document's number when asked.
    bool CheckContractLimit(QString *text, bool withNumber);
    // True while confirming the document keeps the customer within the
    // credit limit.
    bool PartnerDebtBalance();
    // REA_NR 1, 2, 3 ... in the rows' present order.
    void RenumberRows();
    // Orders the rows by a column of theirs, the same column again turning
    // the direction; only while the document is being edited.
    void SortRowsBy(const QString &column);
    // Opens the rows again in the present order.
    void SetReadOrder();
    // Replaces the last line holding "ORDER BY" with the clause.
    static void ReplaceOrderBy(QStringList &lines, const QString &clause);
    // The name a user knows the document by; the module's head when none.
    QString DocDisplayName(const db::DataSet *head = nullptr) const;
    // The extra costs of the document not yet passed on to other documents.
    double UnforwardedExtraCosts();
    // The shares of this document's extra costs that other documents took,
    // one row per receiving document; opened and closed by each call.
    db::Query quEdasikantudLisaKulu { &Main.dbFirma, &trKanne };

    // --- subledger balances of the document
    // Recomputes the balances printed on the open document, one group per
    // balance definition, for its partner's sub-account up to the day before
    // the document date. Only a company that keeps balances on invoices, a
    // document with a partner that expects no payment; without a window only
    // a first version with none stored; with a window a later version with
    // balances stored asks first (titled caption, or DOK_TEG_NIMI when it is
    // empty). The stored rows are replaced only after every definition was
    // computed: any failure is shown and leaves them as they were.
    void RecalcSaldod(const QString &caption);
    // Runs the balance statement of the side (0 D-K, 1 D, 2 K, 3 K-D; any
    // other raises "Tundmatu D_K väärtus '<side>'") on sqlArvutaja and leaves
    // it open on its row for the caller to read; false (closed) when there is
    // none. The account condition is a filter text on KONTO_NR; every value,
    // its own as well, goes to the statement as a parameter.
    bool EntryRowBalance(int allkontoNr, const QString &kontod, const QString &viiteNr, int arveId,
        const QString &valKood, int dk, const QDate &kuni);
    // The earlier of the date and the earliest date late interest is
    // recorded as computed until for the sub-account, the accounts of the
    // condition and the reference (0 or less: the rows without one); a null
    // date when none is recorded.
    QDate InterestComputedUntil(int allkontoNr, int arveId, const QString &kontod, const QDate &kuupaev);
    db::SqlStatement sqlArvutaja { &trKanne };

    // --- posting and card payment
    // Confirms the open editing version and posts its journal entry: 0 when
    // the document is valid with its entry posted; -30 when the domestic
    // reverse charge refuses the mix of articles, or the refusal of
    // POST_L_DOK, both with the version still in its editing state; and
    // PostedEntryFailed when the document is valid but its entry was
    // refused or could not be built: the entry's editing version is then
    // cancelled and the problem is in the posting-problem log. A card
    // payment is taken (with a window only) after the database confirmed
    // the version and before anything is committed; a payment the terminal
    // did not approve takes the confirmation back and gives
    // CardPaymentFailed, the version still in its editing state.
    virtual int PostLDok();
    static constexpr int PostedEntryFailed = -31;
    static constexpr int CardPaymentFailed = -32;
    // Refusals before the database is asked, the version still in its
    // editing state, of a document that expects a receipt or a payment and
    // posts, keeps a subledger row or names a partner: its rows carry sums
    // the head never totalled (the kind's form has no formula for the grand
    // total), or its kind posts or keeps a subledger row but has no posting
    // description, so neither the debt nor the entry could follow.
    static constexpr int NotTotalled = -33;
    static constexpr int NoPostingDescription = -34;
    // NotTotalled, NoPostingDescription or 0, for the open version with its
    // pending edits saved.
    int CheckTotalledAndPostable();
    // Whether the domestic reverse charge can apply: a document that expects
    // a receipt or a payment (or shows VAT rows), with a partner, whose
    // warehouse and partner are both in Estonia with Estonian VAT numbers.
    virtual bool IsDomesticReverseCharge();
    // False when the rows mix ordinary and reverse-charge articles under the
    // domestic reverse charge; the rows then stand on the row that showed it.
    bool CheckKmsEriMix();

    // The document as a source of its entry and subledger rows.
    rtl::TDateTime GetMakseAeg() override;
    double GetDokSumma() override;
    double GetDokKokkuSumma() override;
    QString GetDokNr() override;
    int OwnDokNr(const QString &dokTyyp) override;
    QString GetDokTegNimi() override;
    int GetLepingID() override;
    int GetMakseTID() override;
    int GetReaLepingId() override;
    db::Field *GetAlusDokIdField() override;
    db::Field *GetAlusDokKlassField() override;
    rtl::TDateTime GetKandeKuup(rtl::TDateTime kuup) override;

    // The card payment. The terminal client asks the document through
    // CardPayer (warehouse/documents/cardterminal.h), which forwards to the
    // operations below.
    class IKaardiTerminaliKasutaja &CardPayer();
    // The amount the card is to pay, with its currency in valKood; 0 (the
    // currency untouched) for a document that takes no card payment.
    virtual double CardAmountDue(QString &valKood);
    virtual void CardStateChanged();
    virtual void CardPaymentNotDone() { }
    virtual void CardMessage();
    // DOK_TYYP_KOOD trimmed, DOK_NR and "_": the client numbers the payments.
    virtual QString CardTransactionId();
    virtual db::DataSet *CardPaymentsDataSet() { return &quMyygiKaardiLaek; }
    // DOK_NR and DOK_TYYP_KOOD (trimmed) of the head, which key the rows.
    virtual void CardDocumentKey(int &dokNr, QString &dokTyypKood);
    virtual void PrintCardReceipt(const QString &first, const QString &second, bool flag);
    // Whether a card terminal client is installed and switched on.
    static bool CardTerminalOn();
    // Pays the document by card when a card is to pay it: false when the
    // terminal was asked and did not approve, with its words in
    // CardRefusal.
    bool PayByCard();
    QString CardRefusal;
    bool AskCancelCardPayment(bool offerCancel);
    bool HasCardPayments(double &paid, int &count);
    // The window's handler of a completed or cancelled card payment.
    std::function<void(TdmLDokDesktop *, int)> OnCardEvent;

    // --- field rules of head and rows
    // Set while code writes into the fields: the guarded typing rules then
    // do nothing (and hold it while they run), ART_ID and KM_ID take the
    // text as it is.
    bool SetByCode = false;
    // A value chosen in a lookup of the window written into a head field;
    // only a text not blank, only in states 3 and 5. The dataset is put into
    // edit and posted when it was not being edited; a failed write cancels
    // that edit.
    void SetChosenValue(const QString &field, const QString &text);
    void SetChosenValueIn(const QString &field, const QString &text, db::DataSet *dataSet);
    // The open head's L_DOK_HEAD_ID; 0 when none.
    int GetHeadId();
    // The period of the head's DOK_KUUP must be open for the warehouse.
    void CheckPeriodLock() override;
    // The head's Intrastat transaction kind and partner as last seen: the
    // rows follow a change of the kind from this value, and a change of the
    // partner away from this one drops the contact person.
    QString EelmIstatTehLiik;
    int EelmPartId = 0;

    // --- overrides of the entry engine
    QString GetResultText(int code) override;
    db::DataSet *GetDataSetByName(const QString &name) override;
    db::DataSet *GetGroupDataSet(const QString &name, const TGridDesc *grid) override;
    void AttachUpdateObjects() override;
    void DetachUpdateObjects() override;
    int ConfirmUnbalanced() override { return -15; }
    int ConfirmRahavoodUnbalanced() override { return -17; }
    int GetDokKlass() override { return 2; }
    int GetDokID() override { return OpenHeadId; }
    // The version this one replaces, whose subledger row the posting reuses
    // or removes; 0 for a first version, so nothing of another is touched.
    int GetAlusDokInt1() override { return HeadInt("VERSIOON") > 1 ? GetPrevVersionId() : 0; }
    QString GetTehLiikKood() override { return TehLiikKood; }
    // The head and rows the screen form's grid nodes recalculate.
    TLDokDepRows *LDokDepRows() override { return &FDepRows; }

private:
    // --- document variables and VAT sums
    void BindVariableEvents();
    bool GetHeadVar(TContInpVar *var, const QString &name);
    bool GetRowVar(TContInpVar *var, const QString &name);
    bool GetArtVar(TContInpVar *var, const QString &name);
    bool GetKMVar(TContInpVar *var, const QString &name);
    bool StepGroup(TContVarGroup *group, bool first);
    // 0.01 x the sum over the groups of the amount times the rate; 0 under
    // the reverse charge.
    double GroupTax(double TKMMaksustatav::*amount);

    // --- row prices, limits and row order
    void InitRowPrices();
    // The partner's open balance in the currency on the day, without the
    // rows of the version this one replaces.
    double PartnerOpenBalance(int partId, const QString &pValKood, const QDate &kuup, int resOpt);

    // --- subledger balances of the document
    // One balance row as it will be stored.
    struct TSaldoRida {
        QString Selgitus, Selgitus2, Selgitus3, ValKood;
        double Summa = 0;
        QDate ArvutatudKuni;
    };
    // Writes the rows in place of the stored ones under a savepoint; a
    // failure takes the whole change back and reaches the caller.
    void ReplaceSaldod(const std::vector<TSaldoRida> &rows);

    // --- posting and card payment
    void RegisterReferences();
    // Made on first use; shared so that its type stays in the card file.
    std::shared_ptr<class TLDokCardPayer> FCardPayer;

    // --- field rules of head and rows
    void BindFieldRules();
    void BindHeadFieldRules();
    void BindRowFieldRules();
    // Runs the rule with SetByCode held; nothing while it is set already.
    void Guarded(const std::function<void()> &rule);
    void HeadPartIdSetText(db::Field &field, const QString &text);
    void HeadPartKohtIdSetText(db::Field &field, const QString &text);
    void HeadAgentIdSetText(db::Field &field, const QString &text);
    void HeadLepingIdSetText(db::Field &field, const QString &text);
    void HeadPartIdChange(db::Field &field);
    void HeadLepingIdChange(db::Field &field);
    void HeadIstatChange(db::Field &field);
    void RowArtIdSetText(db::Field &field, const QString &text);
    void RowArtIdChange(db::Field &field);
    // A price typed in the base currency is the price: the document
    // currency's price follows it at the document's rate.
    void RowHindTyped(db::Field &field);
    void KmIdSetText(db::Field &field, const QString &text);
    void RowLaduChange(db::Field &field, const char *flagName, const char *headName);
    void RowKolblikKuniSetText(db::Field &field, const QString &text);
    // Whether "Määra partner" had to be shown: no partner on the head.
    bool PartnerMissing();
    // The fields that carry the rules already (fields outlive a close).
    std::vector<const db::Field *> FFieldRuleFields;
    // The head's fields, by name, when its rules were last bound: an opening
    // with the same fields finds each rule in place.
    std::vector<std::pair<const db::Field *, QString>> FHeadRulesBoundTo;
    bool HeadRulesInPlace() const;

    TLDokDepRows FDepRows;
    // A change of the rows: the totals now, or at their next read while a
    // program fills the rows and nobody shows them (no OnReadChanged) nor
    // commits each change.
    void ReaSummadChanged();
    bool FReaSummadWaits = false;
    // The rows' columns the totals read, by the rows' fields they were
    // looked up in (DataSet::fieldsGeneration).
    std::array<int, 18> FReaSummadCols {};
    quint64 FReaSummadColsOf = ~quint64(0);
    void BuildDataSets();
    void BindHeadEvents();
    void BindRowEvents();
    void SetRowsSQL();
    void CloseAll();
    // OpenLDok's work; a new head opens its details without reading them.
    // A new head comes with the change counters its procedure's statement
    // read; any other opening reads them.
    int OpenVersion(int headId, const TChangeCounters *newHead = nullptr);
    void quLDokHeadBeforePost(db::DataSet &ds);
    void quLDokReadBeforeInsert(db::DataSet &ds);
    void quLDokReadBeforePost(db::DataSet &ds);
    // Whether a formula of the form reads the rows' key or number, which a
    // new row then holds before its insert.
    bool RowKeyIsRead();
    // The kind's five flags by their head columns.
    std::vector<std::pair<const char *, bool>> KindFlags() const;
    // Sets the head's flags that differ from the kind's; always: all of
    // them, as a new head's fields are set whatever they hold.
    void WriteKindFlags(bool always = false);
    // Whether the head's edit holds nothing for its table but what the
    // stored row holds, save the values of fields the form's formulas
    // work out, which wait for the head's next save.
    bool HeadEditIsStoredOrFormulas(const std::vector<QVariant> &stored);
    // The kind's description: binds its form and posting description.
    void BindDesc(TDocDesc &desc);
    void CommitAfterHeadChange();
    // The head's totals that changes of the rows left unsaved, as the whole
    // edit buffer then stood: while it still stands so, the head's pending
    // edit is nothing but those totals, which its next save writes (a
    // company that commits every change of a document posts them at once).
    std::optional<std::vector<QVariant>> FKeptHeadTotals;
    std::vector<QVariant> HeadBuffer() const;
    bool HeadPendingIsKeptTotals() const;
    bool KeepHeadTotals();
    // The company commits every change of a warehouse document at once.
    bool CommitsEveryChange() const;
    void KeepTotalsOnCancel();
    double KmMaar(int kmId);
    // Kept prepared: the row totals ask it for every rate of every change.
    db::SqlStatement FKmMaar { &trKanne };
    // The rates KmMaar read for the open version: the totals after every
    // change of a row ask for them again.
    std::map<int, double> FKmMaarad;
    // The confirmation's procedure, kept prepared from one document to the next.
    db::SqlStatement FPostLDok { &trKanne };

    // --- calculated fields
    // The head's names, due date and state text; the VAT rows' KM_MAAR and
    // their lookup KM_NIMI.
    void BindCalcFields();
    void quLDokHeadCalcFields(db::DataSet &ds);
    void quLDokKMCalcFields(db::DataSet &ds);
    // The cached VAT rates by KM_ID with KM_NIMI, their name and, when they
    // have a country, " - " and its code: what the VAT rows' KM_NIMI looks
    // up. Filled anew whenever the VAT rows open.
    db::MemTable FKMNimed;
    void FillKMNimed();

    TDocFormDesc *FForm = nullptr;
    bool FEditable = false;
    friend class TProgramFill;
    int FProgramFills = 0;
    std::unique_ptr<TSharedCache<TKoondatudDokData, int>> FKoondatudCache;
    std::unique_ptr<TSharedCache<TTellDokData, int>> FTellCache;
};

// A program's filling of the document's rows, for the scope it stands in:
// the head waits for its end meanwhile. Every way out ends it, an
// exception included; a way out without one also works out what still
// waits (the rows' totals, a last row left in its edit), so the head then
// stands as the rows' changes would have left it one by one.
class TProgramFill
{
public:
    explicit TProgramFill(TdmLDokDesktop &doc);
    ~TProgramFill() noexcept(false);
    TProgramFill(const TProgramFill &) = delete;
    TProgramFill &operator=(const TProgramFill &) = delete;

private:
    TdmLDokDesktop &FDoc;
    int FExceptions;
};

} // namespace warehouse

using warehouse::TdmLDokDesktop;
