#pragma once

#include "common/finders/entryversions.h"
#include "platform/db/query.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class TdmTolvarMainData;
namespace db
{
class Field;
class Transaction;
} // namespace db

namespace finders
{

// How a field name is looked up: the kind (the key of FindByKind) and the
// fields of the same dataset that take part. Empty texts mean none.
struct TLookupKind {
    int kind = 0; // 0: the name is not a looked-up field
    QString keyField; // receives the key; the looked-up field itself when the table leaves it out
    QString nameField; // receives the found name
    QString extraField1, extraField2, extraField3; // receive the finder's extra results
    QString contextKeyField; // its value goes in as the context key and is written back
    QString contextKeyDefault; // the context key when no field gives one
    QString contextKeyFallbackField; // read (never written) when contextKeyField gives nothing
    QString secondKeyField; // its value goes in as the second key
    bool isNameField = false; // the looked-up field is the kind's name field
};

// One call of a chooser: what FindByKind hands the list of a lookup kind,
// and what the list gives back. The key comes back as the chooser's result,
// empty when nothing was chosen. Besides the text, a kind's list reads:
//   2 contextKey = the account; 6 intKey = the partner filter, and gives
//   the chosen contract's partner in it; 17 intKey = the partner (below 1:
//   all contacts), secondKey = the contact to stand on; 18, 93 intKey = the
//   partner; 21 intKey = the occupation to stand on, and gives the chosen
//   one's id; 48 gives the card's version in intKey and its object class in
//   extraOut1; 53 gives the bank's country in extraOut1; 55 gives the bank
//   name in extraOut1 (name: the account number); 56 intKey = the filter,
//   gives PVK_KOOD in extraOut1; 69 contextKey = the group (empty: all), and
//   gives the chosen subgroup's group in it; 12 and kinds whose codes are
//   searched first have byCode set. 14 (the finance partner list) reads
//   contextKey = the account for partner sub-accounts made from the list,
//   replacing and readOnly, and gives the partner's sub-account number in
//   extraOut1; 18 reads secondKey = the partner's name for the caption.
struct TChooserCall {
    QString text; // typed text
    db::Transaction *transaction = nullptr;
    bool byCode = false; // try the text as a code before a name
    bool byKey = false; // the text came from a key field
    int intKey = 0; // in/out: the kind's integer context
    QString contextKey; // in/out: the kind's text context
    QString secondKey;
    bool replacing = false; // a partner or sub-account is being replaced
    bool readOnly = false;
    // 12: the list shows only the rates of the country in contextKey, which
    // gives back the chosen rate's country either way.
    bool countryFilter = false;
    // outputs
    QString name;
    QString extraOut1, extraOut2, extraOut3;
    // When given, a list that can choose several rows lets the user do so
    // and adds "key=extra" for every chosen row (the article list: the unit).
    QStringList *selection = nullptr;
};
using TChooser = std::function<QString(TChooserCall &call)>;

// The choice lists are windows above this module: the window libraries
// install them at start-up, by lookup kind. A kind whose list nobody
// installed raises "<what> ei ole saadaval" when it is asked to choose.
void InstallChooser(int kind, TChooser chooser);
// Only for tests and shut-down: every installed chooser goes.
void ClearChoosers();
bool HasChooser(int kind);
// Runs the kind's installed list; raises as above when there is none.
QString RunChooser(int kind, TChooserCall &call);

// The named lists that the matching operations need, installed the same way.
struct TNamedChoosers {
    // The partner register as a chooser, searching the text first: the
    // PART_ID as text, empty when cancelled.
    std::function<QString(const QString &text, db::Transaction *transaction)> ChoosePartner;
    // The sub-accounts of the account for the text: true with the number
    // and the name when one was chosen.
    std::function<bool(const QString &text, const QString &account, db::Transaction *transaction, int &number,
        QString &name)>
        ChoosePartnerAllkontole;
    // The read-only search over the sub-accounts of every account, in the
    // transaction, searching the number when one is given, else the name:
    // true with the chosen sub-account's number and name.
    std::function<bool(const QString &number, const QString &name, db::Transaction *transaction,
        QString &chosenNumber, QString &chosenName)>
        ChooseAllkontoKontota;
    std::function<int(int kandeNr, bool readOnly, db::Transaction *tr)> ChooseKandeVersioon; // HEAD_ID, -1
};
TNamedChoosers &NamedChoosers();

// What a chooser call raises when its list is not installed.
[[noreturn]] void RaiseChooserNotAvailable(const QString &what);

} // namespace finders

// The finder: turns typed codes and names into keys of master data, reads
// master data for other modules and matches partners with sub-accounts. One
// per program, made after sign-in into dmOtsija; a program's own finder
// derives from it, serves its own lookup kinds and hands every other kind to
// this one. Main thread only: the scratch statements are shared and never
// used re-entrantly.
class TdmOtsija : public QObject
{
    Q_OBJECT
public:
    explicit TdmOtsija(TdmTolvarMainData &mainData, QObject *owner = nullptr);
    ~TdmOtsija() override;

    TdmTolvarMainData *const Main;

    // --- lookup kinds -----------------------------------------------------------------

    // The lookup of an upper-cased field name; false (kind 0, texts empty)
    // for a name no kind lists.
    virtual bool GetLookupKind(const QString &fieldName, finders::TLookupKind &lookup);
    // Runs the finder or chooser of the kind; the key as text, trimmed,
    // empty when nothing was chosen or the kind is not served. With
    // extraKey given, intKey starts as its number and a changed intKey is
    // written back into it.
    virtual QString FindByKind(int kind, const QString &text, db::Transaction *transaction, int &intKey,
        QString &name, bool choose, bool byKey, QString &extraOut1, QString &extraOut2, QString &extraOut3,
        QString *extraKey, const QString &secondKey);
    // Whether a generated payment reference is already in use; none here.
    virtual bool IsViitenumberUsed(const QString &reference);
    // The full name of a contact person; false when the finder knows none.
    // The shared finder keeps no contact persons; the warehouse finder
    // answers from ISIKUD_VIEW.
    virtual bool IsikKoguNimi(int personId, db::Transaction &transaction, QString &fullName);

    // Looks the text up by the field's kind and writes the key, the name and
    // the dependent fields into the field's dataset (put into edit mode when
    // it is browsing): true when a key was written. With choose the list
    // opens at once; with readOnly it opens but nothing is written. A null
    // transaction is the dataset's own.
    bool LookupField(db::Field &field, const QString &text, bool choose, db::Transaction *transaction,
        bool readOnly = false);
    // A field's typed text: empty clears the field and its key, name and
    // extra fields (not the context field); any other text is looked up.
    void ClearLookupFields(db::Field &field, const QString &text, db::Transaction *transaction = nullptr);

    // --- generators -------------------------------------------------------------------

    // Generator names come from program constants only: they enter the
    // statement as identifiers.
    int NewGenID(const QString &generator, int step);
    void SetGenerator(const QString &generator, int value);

    // --- links (in the caller's transaction, never committed) ---------------------------

    void SetPartAkSeos(int partnerId, int group, int subAccount, db::Transaction &transaction);
    void SetIsikuAkSeos(int cardId, int group, int subAccount, db::Transaction &transaction);

    // --- partner and sub-account matching (partnermatching.cpp) -------------------------

    // The partner's sub-account: by its group-1 link, else (unless linkOnly) by a
    // sub-account of group 1 whose name is the partner's; -1 when none.
    int FindPartneriAllkonto(int partnerId, db::Transaction &transaction, bool linkOnly);
    // The same, making a sub-account under the account (blank: the default
    // partner account) and linking it when the partner has none; -1 when
    // none could be found or made (the user was told why).
    int AddPartnerAllkonto(int partnerId, const QString &account, db::Transaction &transaction);
    // The sub-account for a typed partner or sub-account text under the
    // account (by the company's USE_ISIK); name empty when none.
    void FindPartnerAllkonto(const QString &text, db::Transaction &transaction, QString &name,
        int *number = nullptr, const QString &account = QString());
    // Links the partner to the sub-account in the account's group.
    void AddPartAkSeos(int subAccount, int partnerId, db::Transaction &transaction, const QString &account);
    // The partner linked to the sub-account in group 1; 0 when none.
    int FindAllkontoPartner(int subAccount, db::Transaction &transaction);
    // The sub-account of the own bank account with the bank file's number
    // (see FindOmaPangaKontoImp) under the account: the remembered link when
    // there is exactly one, else the user's pick from the account's
    // sub-accounts, which is then remembered in the caller's transaction.
    // Empty when there is no such own account or the user cancels.
    QString FindPankAllkonto(
        const QString &bankAccount, db::Transaction &transaction, const QString &account);
    // The employee card linked to the sub-account: see personlinks.h.
    int FindAllkontoIsikud(int subAccount, int group, db::Transaction &transaction, int *version = nullptr,
        int *state = nullptr, QString *personName = nullptr);
    // The remembered pairing of a bank's partner name with a sub-account of
    // the group: its id, 0 when none. subAccount is 0 when the pairing's
    // sub-account no longer exists.
    int FindPvvPartnerAllkonto(const QString &bankName, db::Transaction &transaction, int group,
        int *usage = nullptr, QString *subAccountName = nullptr, int *subAccount = nullptr);

    // --- find by text (textfinders.cpp) -----------------------------------------------

    // The own bank account whose imported number or IBAN is the number as a
    // bank file gives it (blanks left out); 0 when none. With allowChoose
    // the own accounts list opens instead, again and again until the chosen
    // account carries the number or the user cancels.
    int FindOmaPangaKontoImp(const QString &number, db::Transaction &transaction, QString *bankName = nullptr,
        bool allowChoose = false);

    // The partner whose outside id (byExtId) or code is the text as given,
    // untrimmed; the first one when several, 0 when none. Starts the
    // transaction when needed and leaves it open.
    int FindPartnerByExtID(const QString &text, db::Transaction &transaction, bool byExtId);

    // Find or choose: the one row whose code or name (the rules of each
    // below) is the trimmed text gives the key without a window; no row,
    // rows of several keys or an empty text open the kind's list with the
    // text instead. Empty when nothing was chosen. A null transaction is the
    // finder's own.
    // The currency by VAL_KOOD or NIMI; no name.
    QString FindValuuta(const QString &text, db::Transaction *transaction);
    // The VAT rate (KM_ID as text) by KM_ID or MAAR (a text of digits), KOOD
    // or NIMI in any letter case; code receives the rate's KOOD. byCode
    // steers only the list: it searches and stands on the code.
    QString FindKMMaar(
        const QString &text, db::Transaction *transaction, bool byCode, QString *code = nullptr);
    // The partner's place (PART_KOHT_ID as text) by its id (a text of
    // digits), address, postal address or name; the list is captioned with
    // the partner's name.
    QString FindPartneriKoht(
        const QString &text, db::Transaction *transaction, int partnerId, const QString &partnerName);

    // The bank with the BIC, also when one side carries the branch code
    // "XXX" and the other does not; 0 when none. Starts the transaction
    // when needed and leaves it open.
    int FindPankByBIC(const QString &bic, db::Transaction &transaction);
    // The search over every account's sub-accounts always opens, searching
    // the text as a number (digits) or a name: the chosen number, empty when
    // cancelled.
    QString FindAllkontoKontota(const QString &text, db::Transaction *transaction, QString *name = nullptr);
    // The finance partner list, searching the text first: the PART_ID, with
    // its name and sub-account number; empty when cancelled, and then the
    // outputs are left as they were.
    QString FindPartner(const QString &text, db::Transaction *transaction, const QString &account,
        QString &name, int *subAccount = nullptr, bool replacing = false, bool readOnly = false);

    // The names of the state-accounting codes, the code taken as given:
    // false when there is no such code, and then the outputs are untouched.
    // They start the transaction when needed and leave it open.
    bool GetRAllikasNimi(const QString &code, QString &name, db::Transaction &transaction);
    bool GetRTegevusalaNimi(const QString &code, QString &name, db::Transaction &transaction);
    bool GetRRahavooNimi(const QString &code, QString &name, db::Transaction &transaction);
    bool GetRTehPartnerData(const QString &code, QString &name, QString &regNr, QDate &validFrom,
        QDate &validTo, db::Transaction &transaction);

    // --- master-data readers (finderreaders.cpp) -----------------------------------------

    struct TPartnerData {
        QString fullName, code;
        int useOtherLanguage = 0;
        QString countryCode, groupCode, subGroupCode;
        double defaultDiscount = 0;
        int priceList = 0, deliveryTerm = 0, paymentTerm = 0, agentId = 0;
        QString vatNumber;
        QDate vatRegistered, vatDeregistered;
        QString phone, address;
        bool retailCustomer = false;
        int personType = 0;
        int replacingPriceList = 0;
        QDate replacedFrom;
        int previousPriceList = 0;
        QDate previousReplacedFrom;
        int vatExemption = 0;
        bool hasCreditLimit = false;
        double creditLimit = 0;
    };
    // Cleared (false) when the partner does not exist.
    bool GetPartnerData(int partnerId, db::Transaction &transaction, TPartnerData &data);
    bool GetRiikData(const QString &code, db::Transaction &transaction, QString *name, QString *nameEng,
        bool *eu, QString *iso3 = nullptr, QString *isoNumber = nullptr, bool *sepa = nullptr,
        bool *iban = nullptr);
    // Valid cards and cards under correction only.
    bool GetIsikuKaartData(int cardId, db::Transaction &transaction, QString *fullName,
        int *subAccount = nullptr, QString *objectClass = nullptr);
    // False for an id that is blank or no whole number.
    bool GetPankData(const QString &bankId, db::Transaction &transaction, QString *name,
        int *subAccount = nullptr, QString *countryCode = nullptr);
    // The discount valid on the date for the partner (and the contract's own
    // first when contractId is not 0); 0 when none.
    double GetPartnerSoodustus(
        int partnerId, const QDate &date, int contractId, db::Transaction &transaction);
    double GetMyygiMaksuMaar(const QString &code, db::Transaction &transaction);
    bool GetPartneriKohtData(int placeId, db::Transaction &transaction, QString *name,
        QString *phone = nullptr, QString *address = nullptr, QString *countryCode = nullptr,
        QString *vatNumber = nullptr, QDate *vatRegistered = nullptr, QDate *vatDeregistered = nullptr,
        int *agentId = nullptr, int *partnerId = nullptr, int *customsZone = nullptr);

    // Name and code (untrimmed) always, the rest when asked; false when the
    // agent is not found, and then nothing is written.
    bool GetAgentData(int agentId, db::Transaction &transaction, QString &name, QString &code,
        int *cardId = nullptr, QString *objectClass = nullptr, int *subAccount = nullptr);
    // The values of an own warehouse a caller asks for: null pointers are
    // not wanted, and their columns are not read.
    struct TOmaLaduWanted {
        QString *name = nullptr, *phone = nullptr, *address = nullptr, *countryCode = nullptr,
                *vatNumber = nullptr;
        QDate *vatRegistered = nullptr, *vatDeregistered = nullptr;
        int *customsZone = nullptr;
        QString *salesTaxCode = nullptr;
        // Read only together with the sales-tax code.
        QDate *salesTaxFrom = nullptr, *salesTaxTo = nullptr;
        double *salesTaxRate = nullptr;
        bool *taxLegalPersons = nullptr, *taxSoleTraders = nullptr, *taxConsumers = nullptr;
    };
    bool GetOmaLaduData(int warehouseId, db::Transaction &transaction, const TOmaLaduWanted &wanted);
    // The values of an article a caller asks for (null: not wanted). Flags
    // are true when the column is 1.
    struct TArtikkelWanted {
        QString *name = nullptr, *extraCostAccount = nullptr, *unit = nullptr;
        int *extraCostOption = nullptr, *extraCostSide = nullptr;
        double *netWeight = nullptr, *grossWeight = nullptr;
        bool *stocked = nullptr;
        QString *name2 = nullptr, *name3 = nullptr;
        bool *batchRequired = nullptr, *alwaysChooseBatch = nullptr;
        double *basePrice = nullptr;
        QString *currency = nullptr, *originCountry = nullptr, *barcode = nullptr;
        int *specialVat = nullptr, *groupId = nullptr;
        QString *groupName = nullptr;
        int *subGroupId = nullptr;
        QString *subGroupName = nullptr, *group2Id = nullptr, *group2Name = nullptr, *group3Id = nullptr,
                *group3Name = nullptr;
        int *shelfLife = nullptr;
        QString *activityCode = nullptr, *emtakCode = nullptr;
        int *mainSupplier = nullptr, *postingClass = nullptr, *costingMethod = nullptr;
        QString *objectClass = nullptr;
        int *project = nullptr, *contract = nullptr, *salesTaxExemptions = nullptr;
        QString *firstExemptSalesTax = nullptr;
        // The article's VAT rate in a country on a date, read in the same
        // statement as GetArtKMMaar reads it (kmId 0 when none).
        struct TVatRate {
            QString countryCode;
            QDate date;
            bool withNextChange = false;
            int kmId = 0, rateRow = 0;
            QDate appliesFrom, nextChange;
        } *vatRate = nullptr;
        // The sales price of the article as ART_MYYGI_HIND gives it for the
        // question (found false when it gives none).
        struct TSalesPrice {
            int partId = 0;
            QString currency;
            QDate date;
            double quantity = 0;
            int key1 = 0, key2 = 0, key3 = 0, priceList = 0;
            bool found = false;
            double price = 0;
            bool byQuantity = true;
        } *salesPrice = nullptr;
    };
    // False when nothing is asked or the article does not exist.
    bool GetArtikkelData(
        const QString &articleId, db::Transaction &transaction, const TArtikkelWanted &wanted);
    // The article's VAT id in the country on the date (0 when none), with
    // the date the rate applies from, its row and the next change (31.12.9999
    // when none) when asked. A null date is the database's today.
    int GetArtKMMaar(const QString &articleId, const QString &countryCode, const QDate &date,
        db::Transaction &transaction, QDate *appliesFrom = nullptr, int *rateRow = nullptr,
        QDate *nextChange = nullptr);
    // The first bank-account kind allowed on invoices (common database);
    // empty when none.
    QString GetPangakontoLiigid(QString *name = nullptr);

    // --- entry versions (entryversions.cpp) ----------------------------------------------

    // The head of the newest version of the entry (by its number or by the
    // head id of any of its versions), among valid versions only or states
    // 0 to 10; 0 when none, and then out is unchanged.
    int FindKandeVersions(int key, bool byEntryNumber, bool onlyValid, finders::TKandeVersion *out = nullptr,
        finders::KandeDetail detail = finders::KandeDetail::VersionOnly);
    int FindLastKandeVersion(int entryNumber, bool onlyValid, finders::TKandeVersion *out = nullptr,
        finders::KandeDetail detail = finders::KandeDetail::VersionOnly);
    int FindLastKandeVersionByHeadID(int headId, bool onlyValid, finders::TKandeVersion *out = nullptr,
        finders::KandeDetail detail = finders::KandeDetail::VersionOnly);
    // The valid entry imported from the outside document under the import
    // definition; 0 when none.
    int FindExtDokKanne(const QString &extDocId, int importDefinition);

    // --- datasets of the lists and of the program finders -------------------------------

    // The transaction kinds with their document type, by code: TEH_LIIK_KOOD,
    // DOK_TYYP_KOOD, TEH_LIIK_NIMI, and hidden TEH_LIIK_KASUTUS, PVK_KOOD,
    // DOK_KLASS and LIST_FIELD ("code : name", both trimmed), which the list
    // shows. Shared by every caller, who binds it to its own transaction
    // through OpenTehLiigid.
    db::Query quLUTehLiik;
    // The filters of the transaction-kind list: the kind's use in the
    // fixed-asset module, and its document type's class; 0 filters nothing.
    // They keep the last list's values while filtering is off.
    int TehLiikKasutusFilter = 0;
    int DokKlassFilter = 0;
    // Sets both filters; filtering is on when either is set. An open list is
    // read again.
    void SetTehLiikFilters(int use, int documentClass);
    // Filtering on or off, the filters kept; an open list is read again.
    void SetTehLiikFiltered(bool on);
    bool TehLiikFiltered() const { return m_tehLiikFiltered; }
    // Opens the transaction-kind list in the transaction (closed first when
    // it was bound to another), filtered when filtering is on.
    void OpenTehLiigid(db::Transaction &transaction);

    // The import definitions of one kind (PVV_VAHETABEL: 1 those filling the
    // bank-statement table, 0 the others), by name.
    db::Query quValiImport;
    // The company's sales taxes, by code: MM_KOOD, MM_NIMI.
    db::Query quMyygiMaksud;
    // The administrators of the sales taxes, by id: MM_HALDUR_ID,
    // MM_HALDUR_NIMI.
    db::Query quMMHaldurid;
    // The kinds of employment that the employment register knows (common
    // database), by code: TOR_TOOT_LIIK_ID, TOR_TOOT_LIIK_NIMI.
    db::Query quTorTootamLiigid;
    // The rate of a VAT id (KM_ID).
    db::SqlStatement sqlKMMaar;
    // The rate of the VAT id, in the base data transaction (started when
    // idle); nothing when there is no such id.
    std::optional<double> GetKMMaarById(int vatId);
    // The document types: DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU,
    // DOK_KLASS.
    db::Query quLeiaDokTyyp;

protected:
    // The scratch statement of the company database; every user sets its
    // text and transaction and closes it.
    db::SqlStatement quKavalOtsija;
    // The same on the common database.
    db::SqlStatement quKavalOtsijaYld;
    // Replaces the scratch statement's text only when it differs, so that a
    // repeated call keeps the prepared statement.
    void setScratchSql(const QString &sql);

private:
    // The readers that every row of a document runs (the article's data,
    // its VAT rate), one statement per text, so that the next row with the
    // same question only executes it; the shared scratch statement would be
    // prepared again whenever another reader had used it in between. Bound
    // to the transaction and closed like the scratch statement.
    db::SqlStatement &rowReader(const QString &sql, db::Transaction &transaction);
    std::map<QString, std::unique_ptr<db::SqlStatement>> m_rowReaders;
    // The article reader's statements by the values asked (a bit each),
    // which every row asks the same: found without comparing their texts.
    std::map<quint64, std::unique_ptr<db::SqlStatement>> m_articleReaders;
    // The reader closed, bound to the transaction and prepared.
    static db::SqlStatement &readyReader(db::SqlStatement &reader, db::Transaction &transaction);

    // The key of the rows of the statement (its first column, trimmed) when
    // they all give one, with the second column of its row; empty otherwise.
    QString uniqueTextKey(const QString &sql, db::Transaction *transaction,
        const std::function<void(db::SqlStatement &)> &bind, QString *second = nullptr);
    // Runs the statement on the code; true with the statement on its row,
    // which the reader reads before the statement is closed.
    bool readCodeRow(const QString &sql, const QString &code, db::Transaction &transaction,
        const std::function<void(db::SqlStatement &)> &read);
    QString dispatchBaseKind(int kind, finders::TChooserCall &call, bool choose, int t, QString &name);
    QString accountOfGroup(int group, db::Transaction *transaction);
    void buildReaders();
    void buildEntryVersions();
    void buildListDatasets();

    db::SqlStatement sqlNewGenID;
    db::SqlStatement sqlLeiaPartneriAllkonto;
    db::SqlStatement quPartAKNimi;
    db::SqlStatement quPartAKNR;
    db::Query quPartKoodNimi;
    db::SqlStatement quKandeVersion[4];
    db::SqlStatement quLeiaExtDokKandeHeadID;
    bool m_tehLiikFiltered = false;
    // The filters the list was last read with (use, class); 0 for none.
    std::pair<int, int> m_tehLiikApplied { 0, 0 };
    void applyTehLiikFilter();
};

// The program's finder; null until it is made after sign-in.
extern TdmOtsija *dmOtsija;
