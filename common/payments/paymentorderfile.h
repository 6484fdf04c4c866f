#pragma once

// The file of outgoing credit transfers from one own bank account: the ISO
// 20022 pain.001.001.03 XML file that every bank takes, or one of the bank
// text formats. The payment-file windows and the payroll program make one
// writer per file, add the payments and save; the writer checks nothing
// about the payments themselves (its callers do), but it never saves an XML
// file that the ISO schema refuses.

#include "platform/rtl/datetime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct _xmlDoc;
struct _xmlNode;

namespace payments
{
// Format flags; their names are what the user chooses from.
constexpr int FormatTH5 = 1;
constexpr int FormatTH6Iban = 2;
constexpr int FormatSeb = 4;
constexpr int FormatIsoXml = 8;
} // namespace payments

// The company-database generator that numbers payment documents; the callers
// reserve a file's numbers from it before the file is written.
extern const QString MakseKorrDokNrGenerator;

// One credit transfer, in the order the writer's callers fill it.
struct TMakseKorrMakse {
    QString RecipientBankCode; // national code of the recipient's bank (text formats)
    QString RecipientAccount; // IBAN or domestic number
    QString CoverCurrency; // currency of the debited cover (foreign text records)
    QString RegulatoryCode; // balance-of-payments code
    int Charges = 1; // 1 shared, 2 debtor pays, 3 creditor pays
    int Priority = 1; // 1 normal, 2 urgent, 3 express
    QString CreditorCountry;
    QString CreditorAddress;
    QString CreditorBankCountry;
    QString CreditorBankAddress;
    QString CreditorBankName;
    QString CreditorBic;
    bool CreditorIsPerson = false; // the identifier is a personal code
    QString CreditorId; // registry number or personal code
    QString Reference; // creditor reference number
    QString Explanation; // unstructured payment details
    int DocumentNumber = 0;
    rtl::TDateTime ExecutionDate = 0;
    QString Currency;
    double Amount = 0;
    QString AccountHolderName; // when the account's holder is not the partner
    QString CreditorName; // the partner
    bool AccountIsIban = false;
};

// Where a file goes and how its name begins, when the caller knows better
// than the open company's documents folder and code.
struct TMakseKorrPlace {
    QString Folder;
    QString Prefix;
};

class TMakseKorrExpBase
{
public:
    TMakseKorrExpBase() = default;
    virtual ~TMakseKorrExpBase();
    TMakseKorrExpBase(const TMakseKorrExpBase &) = delete;
    TMakseKorrExpBase &operator=(const TMakseKorrExpBase &) = delete;

    // Drops the document or the records: nothing more is added or written.
    // The callers clear a writer whose payment failed.
    virtual void Clear();

protected:
    virtual void BuildFileName() { }

    int Format = 0;
    int OwnBankCode = 0;
    bool Foreign = false;
    QString OwnAccount;
    QString OwnBic;
    QString CompanyRegNr;
    QString CompanyName;
    QString OwnBankCountry;
    rtl::TDateTime FileDate = 0;
    std::unique_ptr<QByteArray> Stream; // the text formats' records
    _xmlDoc *Document = nullptr; // ISO_XML only
    _xmlNode *Root = nullptr; // CstmrCdtTrfInitn
    _xmlNode *HeaderCount = nullptr;
    _xmlNode *HeaderSum = nullptr;
    _xmlNode *CurrentGroup = nullptr;
    int GroupCount = 0;
    int PaymentCount = 0;
    double ControlSum = 0;
    bool Begun = false;
    bool Finished = false;
    QString MessageId;
};

class TMakseKorrExp : public TMakseKorrExpBase
{
public:
    // Begins the file at once: its name (the first free one in the folder)
    // and, for ISO_XML, the group header. The account's blanks are dropped.
    TMakseKorrExp(int format, int ownBankCode, bool foreign, const QString &ownBankCountry,
        const QString &companyName, const QString &companyRegNr, const QString &ownBic,
        const QString &ownAccount, const TMakseKorrPlace *place = nullptr);
    ~TMakseKorrExp() override;

    // --- what a bank takes --------------------------------------------------------
    static QString FormatName(int format);
    // The number of formats; mask and default (always ISO_XML) out.
    static int GetBankFormats(int ownBankCode, int &mask, int &defaultFormat);
    // The names, the default first and then the others in flag order. The
    // list may be null (only whether the bank has any format).
    static bool FillFormatList(QStringList *list, int ownBankCode);
    // The flag of the list's index; 0 past the end.
    static int FormatOfChoice(int index, int ownBankCode);
    // 0 TH5, 1 TH6_IBAN and SEB (the own IBAN when stored), 2 ISO_XML (required).
    static int IbanRequirement(int format);
    static bool NeedsBankCodes(int format);
    static bool SeparateForeignFile(int format);

    // --- writing ------------------------------------------------------------------
    // Refuses (EAppError, the payment and field named) a text with a character
    // the format cannot carry, and in the text formats an amount whose cents
    // do not fit the amount field.
    void AddPayment(const TMakseKorrMakse &payment);
    void Save();
    // An ISO_XML file's bytes are read back and checked against the schema
    // first; a file that does not parse or that the schema refuses raises
    // EAppError with the reasons and nothing is written.
    void SaveToFile(const QString &fileName);

    QString FileName;
    const QString &MessageIdentifier() const { return MessageId; }

protected:
    void BuildFileName() override;
    virtual QString GetFileFolder();
    virtual QString GetFilePrefix();
    virtual void MakeFileName(int format, int bankCode, bool foreign, rtl::TDateTime date,
        const QString &account, QString &fileName, QString &messageId);

private:
    // Refuses, naming the field, a text with a character the file cannot
    // carry.
    void checkCharacters(const TMakseKorrMakse &p) const;
    void begin();
    void writeXmlHeader();
    void addIsoPayment(const TMakseKorrMakse &p, const QString &payeeName, const QString &details);
    void addTextRecord(const TMakseKorrMakse &p, const QString &payeeName, const QString &details);
    void addSebRecord(const TMakseKorrMakse &p, const QString &payeeName, const QString &details);
    void finish();

    std::optional<TMakseKorrPlace> m_place;
};
