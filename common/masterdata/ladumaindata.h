#pragma once

#include "common/dbcore/maindata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db
{
class Field;
class DataSet;
}

class TPartnersModule;
class TPartnerContactsModule;
class TPartnerBankingModule;
class TSpecialPricesModule;
class TTermsModule;
class TVatRatesModule;
class TDocDescsModule;
class TEmailTemplatesModule;
class TRemindersModule;
class TPriceListsModule;
class TArticlesModule;
class TArticleVatModule;
class TArticlePropsModule;
class TWarehousesModule;
class TCashDesksModule;
class TArticleGroupsModule;
class TWebShopModule;

// The change counters as MUUTUSTE_LOENDURID gives them (VAL, SETUP_PARAMS_VAL).
struct TChangeCounters {
    qint64 lookup = 0, setup = 0;
};

// The shared master data module: every program makes one after sign-in and
// keeps it to the end (dmLaduMainData). Its datasets are the master data
// that windows, documents and finders share; they live on the main data
// module's connections, by default the company database in its shared
// base-data transaction, and stay closed until a window, finder or document
// opens them. Each kind of master data is an area with its own header and
// datasets, reached through the module (dmLaduMainData->Partners->quPartner).
// Main thread only.
class TdmLaduMainData : public QObject
{
    Q_OBJECT
public:
    explicit TdmLaduMainData(TdmTolvarMainData &mainData, QObject *owner = nullptr);
    ~TdmLaduMainData() override;

    // The main data module whose connections the datasets use.
    TdmTolvarMainData *const Main;

    // --- transactions of the module ---------------------------------------------
    // Company database unless said otherwise; read committed, record
    // versions, no wait, except those marked default (the layer's defaults).
    db::Transaction trOmaTehingud { &Main->dbFirma };
    db::Transaction trYldTehingud { &Main->dbMainData }; // common database
    db::Transaction trOtsiRDok { &Main->dbFirma };
    db::Transaction trOtsiLDok { &Main->dbFirma };
    db::Transaction trOtsiDokProp { &Main->dbFirma };
    db::Transaction trOtsiInvAkt { &Main->dbFirma };
    db::Transaction trLResMk { &Main->dbFirma };
    db::Transaction trArtLaduKogused { &Main->dbFirma }; // default
    db::Transaction trKassaAparaadid { &Main->dbFirma }; // default
    db::Transaction trLUKassa { &Main->dbFirma }; // default
    db::Transaction trKassaDokTeisendamine { &Main->dbFirma }; // default

    // --- areas --------------------------------------------------------------------
    // Made with the module; each sets up its datasets once all exist, so one
    // area may make another's dataset its master.
    std::unique_ptr<TPartnersModule> Partners;
    std::unique_ptr<TPartnerContactsModule> PartnerContacts;
    std::unique_ptr<TPartnerBankingModule> PartnerBanking;
    std::unique_ptr<TSpecialPricesModule> SpecialPrices;
    std::unique_ptr<TTermsModule> Terms;
    std::unique_ptr<TVatRatesModule> Vat;
    std::unique_ptr<TDocDescsModule> DocDescs;
    std::unique_ptr<TEmailTemplatesModule> EmailTemplates;
    std::unique_ptr<TRemindersModule> Reminders;
    std::unique_ptr<TPriceListsModule> PriceLists;
    std::unique_ptr<TArticlesModule> Articles;
    std::unique_ptr<TArticleVatModule> ArticleVat;
    std::unique_ptr<TArticlePropsModule> ArticleProps;
    std::unique_ptr<TWarehousesModule> Warehouses;
    std::unique_ptr<TCashDesksModule> CashDesks;
    std::unique_ptr<TArticleGroupsModule> ArticleGroups;
    std::unique_ptr<TWebShopModule> WebShop;

    // --- state --------------------------------------------------------------------
    // The SQL text the price-list rules query has when the module is made;
    // the price-list calculation changes that text and restores it from here.
    QString PriceRulesSql;
    // How many open extra-cost-kind lists need the VAT lookup.
    int VatLookupUsers = 0;
    // Read by the warehouse program when it fills the warehouse-document
    // descriptions.
    bool StockDescSwitch1 = false;
    bool StockDescSwitch2 = true;

    // --- shared field handlers ------------------------------------------------------
    // Datasets of any module attach these to their fields.
    // 0/1 flags: "Jah" / "Ei" for display, the number for editing.
    static QString OnBoolJahEiGetText(const db::Field &field, bool display);
    static void MyBoolFieldSetText(db::Field &field, const QString &text);
    // A short date completed before it is stored.
    void OnDateFieldSetText(db::Field &field, const QString &text);
    // An empty text goes to the main module's handler; any other is
    // evaluated as a small calculation (EvalNumericText).
    void OnNumericFieldSetText(db::Field &field, const QString &text);
    // A typed code or name in a key field, resolved by the finder.
    void OnSetInputTextCheck(db::Field &field, const QString &text);
    // The cleaned text (CleanNameText), or null when nothing is left.
    static void OnAsjaNimiSetText(db::Field &field, const QString &text);
    static void OnKoodiVeergSetText(db::Field &field, const QString &text);
    // The document state's word.
    static QString OnDokStateFieldGetText(const db::Field &field, bool display);
    // A detail change posts a master that is being edited or inserted first.
    static void PostMasterBeforeDetailChange(db::DataSet &dataSet);
    // Attaches it before the insert, edit and delete of a detail set.
    static void PostMasterFirst(db::DataSet &detail);
    static void FixFMTBCDBeforePost(db::DataSet &dataSet);

    // Blanks, no-break spaces, tabs and line breaks go at both ends; every
    // inner run of them is reduced to its first character, a tab or line
    // break becoming a blank.
    static QString CleanNameText(const QString &text);

    // --- price-list formula callbacks -------------------------------------------------
    // Asked while a price-list rule's formula is evaluated for the current
    // row of the price lists' article query.
    // "BAASHIND" or "BAAS_HIND" (exactly so): the row's base price;
    // "VAL_KURSS": the cross rate from the price list's currency to the
    // row's, today's, else yesterday's; found tells whether the name is known.
    virtual double GetPriceVariable(const QString &name, bool &found);
    // The module defines no functions and no conditions of its own.
    virtual double GetPriceFunction(const QString &name, const double *arguments, int count, bool &found);
    virtual bool GetPriceCondition(const QString &name, bool &found);

    // After a company was opened: the VAT rates of the company, the signed-in
    // user's agent (read anew) and the activity-code switch, in this order.
    void CompanyOpened();

    // --- small shared operations ------------------------------------------------------
    // Closes the query when open and opens it again with its controls
    // disabled (enabled again also on an error, which is passed on).
    void ReopenQuery(db::DataSet &query);
    // Where the documents' lookups read: Main->trLookups, or after a register
    // stored a row (storedBy) the register's transaction, so that the row
    // shows before the register commits it.
    db::Transaction &LookupTransaction(db::DataSet *storedBy = nullptr);
    // Reads one of the documents' lookups again there.
    void ReopenLookup(db::Query &lookup, db::DataSet *storedBy = nullptr);
    // Stores the count; the VAT lookup opens while it is not 0.
    void SetVatLookupUsers(int count);
    // A typed number or small calculation ("12*1,2", "(100-5)/2"): empty is
    // 0; what the evaluator refuses is read as a plain decimal number, and a
    // text that is neither raises the conversion error.
    double EvalNumericText(const QString &text);
    static QString NormalizeDecimalText(const QString &text);
    // Looks the typed text up through the finder with the choice list
    // forced open; true when a partner was chosen.
    bool FindPartnerForField(db::Field &field, const QString &text);

    // Article account classes of the common database: positions the list
    // on the class (false for 0 or less, or when not found).
    bool FindArticleAccountClass(int classId);
    // The class marked default for stocked or other articles; 0 when none.
    int GetDefaultArticleAccountClass(bool stocked);
    // Columns of the class; empty when it is not found.
    QString GetArticleAccountClassName(int classId);
    QString GetArticleExpenseAccount(int classId);
    QString GetArticleStockAccount(int classId);
    QString GetArticleIncomeAccount(int classId);
    QString GetArticleExportIncomeAccount(int classId);
    QString GetArticleEuIncomeAccount(int classId);
    QString GetArticleIncomeAccountWithoutVatNumber(int classId);
    // ART_KONT_KLASSID of the common database, opened on first use.
    db::Query quArtKontKlassid { &Main->dbMainData, &Main->trDefault };

    // --- services of the warehouse program (ladumainservices.cpp) ---------------------
    // The change counters as last read: basedata_gen, which triggers on the
    // lookup tables move on, and SETUP_PARAMS_CHANGE_VER of the company
    // parameters; -1 until read.
    qint64 LookupVersion = -1;
    qint64 SetupParamsVersion = -1;
    // The article list shows its extra-property filter panel; the list reads
    // and toggles it, a full refresh of a web-shop company sets it.
    bool ArtVarFilterVisible = false;
    // Brings the cached lookups and settings up to date with the counters:
    // what a counter guards is read again only when it moved since the last
    // check, or always after a full refresh. Database errors reach the caller.
    void CheckLookupVersions(bool fullRefresh);
    // The check with counters the caller read in a statement of its own
    // work: they are sequences, the same in every transaction at the time.
    void CheckLookupVersions(const TChangeCounters &counters);
    // Rebuilds the payment-term cache.
    void LoadPaymentTerms();
    // Of the loaded descriptions of class 1 (cash) or 2 (warehouse): the
    // kind's document type; empty when the class holds no such kind or is
    // neither.
    QString DokTyypOfTehLiik(const QString &tehLiik, int docClass) const;
    // A warehouse kind that is an Intrastat transaction: its Intrastat kind;
    // empty for any other.
    QString IstatTehLiikOf(const QString &tehLiik, int docClass) const;
    // A typed date as the main data module completes it.
    QString NormalizeDateText(const QString &text);
    // Forgets the inactive article that the register kept visible; when it
    // is the current row of the filtered register, the register is read
    // again without it, at the same row number.
    void ClearArtFilter();
    // The cash-register window's unit of work: its transaction, the lookups
    // and the registers opened; closing posts (commit) or cancels a pending
    // edit, closes them and commits or rolls the transaction back.
    void OpenCashRegisterSettings();
    void CloseCashRegisterSettings(bool commit);
    // The transaction-kind lookup of the registers, positioned on the code,
    // shown by the chooser the windows install; the chosen code, empty when
    // nothing was chosen.
    QString ChooseTehLiik(const QString &current);
    static inline std::function<QString(db::DataSet &kinds)> TehLiikChooser;
    // TEE_KASSATEHINGUTE_DOKUMENDID in its own transaction under the wait
    // cursor, committed; on an error rolled back and passed on.
    void MakeCashRegisterDocuments();
    // A web-shop document's file name: a stored file (type 0) named without
    // a drive, a network prefix or a leading "/" lies in the documents
    // folder; links and absolute names are returned as they are.
    QString ResolveWShopDocPath(const QString &fileName, int fileType);
    static QString ResolveWShopDocPath(const QString &fileName, int fileType, const QString &docDir);
    // WSHOP_ART_FILE_PURPOSES as its lines: blanks removed, one trailing ";"
    // dropped, split at ";"; none for an empty parameter.
    QStringList ReadListSetting();
    static QStringList ListSettingLines(const QString &text);
    // The NAME of a web-shop transport method; empty for an empty or
    // unknown id.
    QString TransportMethodName(const QString &id);

    // --- the mail of a document (emailtext.cpp) -------------------------------------
    // The subject, the fixed recipient and the body, tags still in them, of
    // the mail that carries the document whose head the dataset holds: the
    // template of the document's transaction kind, else the one marked for
    // mass sending (unattended) or for sending by hand; by hand with several
    // templates the user chooses through EmailTemplateChooser. False with
    // empty texts when no template was chosen; without any template a
    // default subject (and, unattended, body) is made.
    bool MakeEMailText(
        db::DataSet &document, bool unattended, QString &subject, QString &address, QString &body);
    // The text with the tags of the document (its visible fields), of the
    // company and of the signed-in user filled in; unknown tags stay.
    QString FillTemplateTags(const QString &text, db::DataSet &document, const QString &alternativeFormName,
        const QString &documentFileName);
    // The partner's document language of the dataset: 0 main, 1 second, 2
    // third.
    int UsesOtherLanguage(db::DataSet &document);
    // Shows the templates, positioned, for the user to choose; true when one
    // was chosen (the templates' current row). Installed by the windows.
    static inline std::function<bool(db::DataSet &templates)> EmailTemplateChooser;

    // --- reminder letters to debtors (remindergen.cpp) -----------------------------
    // The debtors are Reminders->quOtsiLResProbl, the user's choices of
    // one run Reminders->tamOtsiLResProblOff, the preview's kind filter
    // Reminders->LetterKindFilter.
    // Finds the debtors as at the date, lets the user look them over in the
    // preview and makes the letters chosen, each committed as it is made:
    // the number made, -1 when nobody was found or the preview was
    // cancelled. letterId (when given) receives the letter's id when exactly
    // one was made, else 0. A failure stops the run with what was made
    // before it kept and is shown, never passed on. 0 for the days, the
    // partner or the count means no such condition.
    int GenerateReminders(int daysSinceLast, int overdueCount, int *letterId, int partId,
        double invoiceThreshold, double balanceThreshold, const QDate &asAt);
    // The current debtor row gets no letter: the user said so, or, without
    // a word from the user, its debt state allows no letters.
    bool IsReminderRowExcluded();
    // The same for any row, as a grid draws it.
    bool IsReminderRowExcluded(
        int partId, const QString &valKood, const QString &debtState, const QVariant &allows);
    void SetReminderRowExcluded(bool excluded);
    // A confirmed fee invoice of the kind's transaction kind to the partner
    // with one row of the article: its L_DOK_HEAD_ID. Raises on failure
    // with nothing left behind.
    int MakeReminderDocument(const QString &tehLiik, int partId, const QString &invoiceText,
        const QString &artId, const QString &valKood);
    // How the preview ended: make the current row's letter, every listed
    // row's, or none.
    enum class TReminderChoice { Cancel, Current, All };
    // Shows the preview over quOtsiLResProbl with the kind filter's items;
    // installed by the warehouse windows.
    static inline std::function<TReminderChoice(TdmLaduMainData &md, const QStringList &kindItems)>
        ReminderPreview;
    // Makes and confirms the fee invoice through the warehouse document
    // module, and cancels one (a letter that could not be made bills
    // nobody); installed by the warehouse program. Without a canceller the
    // document is deleted with KUSTUTA_L_DOK.
    static inline std::function<int(const QString &tehLiik, int partId, const QString &invoiceText,
        const QString &artId, const QString &valKood)>
        ReminderDocumentMaker;
    static inline std::function<void(int headId)> ReminderDocumentCanceller;
    // Cancels a fee invoice made for a letter that failed.
    void CancelReminderDocument(int headId);

private:
    void ApplyLookupVersions(const TChangeCounters &counters, bool fullRefresh);
    // The registers' price-list lookup was opened by the settings, not by a
    // partner card, and is closed with them.
    bool m_weOpenedHinnakiriLU = false;
    QString articleClassColumn(int classId, const char *column);
};

// The one instance while it exists.
extern TdmLaduMainData *dmLaduMainData;
