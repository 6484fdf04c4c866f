// The seller of an imported invoice as a partner of the company (found by
// registry code, or chosen or added by the user, then brought up to date
// with the seller's data and bank accounts), and the mapping rules that
// give an invoice or one of its item rows its cost account and dimensions.

#include "common/dbcore/accountnumbers.h"
#include "common/dbcore/country.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/einvoiceimport/earveimp.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partnerbanking.h"
#include "common/masterdata/partners.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/scopeguard.h"

namespace
{

// The stored columns of a rule; PART_NIMI and KULUKONTO_NIMI are joined.
const QStringList RuleColumns = { QStringLiteral("E_ARVE_IMP_VASTED_ID"),
    QStringLiteral("E_ARVE_IMP_VASTED_NIMI"), QStringLiteral("PART_ID"), QStringLiteral("LEPINGU_NR"),
    QStringLiteral("OSTU_VIIDE"), QStringLiteral("PART_ART_ID"), QStringLiteral("REA_SELGITUS_STR"),
    QStringLiteral("REA_SELGITUS_OPT"), QStringLiteral("KULUKONTO"), QStringLiteral("ALLKONTO_NR"),
    QStringLiteral("PROJEKT_ID"), QStringLiteral("LEPING_ID"), QStringLiteral("OBJKL_KOOD") };

// Unaliased, so that the list's filter names the table's own columns.
const char *const RuleSelect
    = "select E_ARVE_IMP_VASTED.E_ARVE_IMP_VASTED_ID, E_ARVE_IMP_VASTED.E_ARVE_IMP_VASTED_NIMI,\n"
      "  E_ARVE_IMP_VASTED.PART_ID, P.FULL_NAME as PART_NIMI, E_ARVE_IMP_VASTED.LEPINGU_NR,\n"
      "  E_ARVE_IMP_VASTED.OSTU_VIIDE, E_ARVE_IMP_VASTED.PART_ART_ID, E_ARVE_IMP_VASTED.REA_SELGITUS_STR,\n"
      "  E_ARVE_IMP_VASTED.REA_SELGITUS_OPT, E_ARVE_IMP_VASTED.KULUKONTO, K.KONTO_NIMI as KULUKONTO_NIMI,\n"
      "  E_ARVE_IMP_VASTED.ALLKONTO_NR, E_ARVE_IMP_VASTED.PROJEKT_ID, E_ARVE_IMP_VASTED.LEPING_ID,\n"
      "  E_ARVE_IMP_VASTED.OBJKL_KOOD\n"
      "from E_ARVE_IMP_VASTED\n"
      "left join PARTNER P on P.PART_ID = E_ARVE_IMP_VASTED.PART_ID\n"
      "left join KONTOPLAAN K on K.KONTO_NR = E_ARVE_IMP_VASTED.KULUKONTO\n";

// The conditions that need a partner beside them, in the order the refusal
// names them.
const char *const PartnerBoundConditions[]
    = { "LEPINGU_NR", "OSTU_VIIDE", "PART_ART_ID", "REA_SELGITUS_STR" };

// The row-text tests of REA_SELGITUS_OPT, by value.
const char *const RowTextTests[] = { "sisaldab", "reg.ekspr", "algab", "võrdub" };

// The lookup fields of a rule, whose typed text goes through the finder.
const char *const RuleLookupFields[]
    = { "PART_ID", "PART_NIMI", "KULUKONTO", "ALLKONTO_NR", "PROJEKT_ID", "LEPING_ID", "OBJKL_KOOD" };

// Invoice values longer than this cannot equal a rule's column and are
// cut, so that the statement's parameters keep a type of fixed length.
constexpr int ConditionLength = 200;
// Item row descriptions are tested up to this many characters.
constexpr int DescriptionLength = 8000;

// A rule column that is empty, NULL or blank sets no condition.
QString matchBlank(const char *column)
{
    // The coalesce turns NULL into an empty string, because a bare comparison with NULL would be
    // neither true nor false. The column is read through the alias V, so the text fits only a
    // statement that names the rules table so.
    return QStringLiteral("coalesce(trim(V.%1), '') = ''").arg(QLatin1String(column));
}

// Ranks the rules that fit, the most specific first. Partner, contract, reference and article add
// 4 each, and a row text adds its test's value plus one, so 1 to 4. A rule with a partner and the
// text test 2 scores 4 + 3 = 7 and gives way to one with a partner and an article, 8. A rule
// without conditions scores 0 and wins only when nothing else fits.
QString matchScore()
{
    return QStringLiteral("(case when V.PART_ID is null then 0 else 4 end\n"
                          "  + case when %1 then 0 else 4 end\n"
                          "  + case when %2 then 0 else 4 end\n"
                          "  + case when %3 then 0 else 4 end\n"
                          "  + case when %4 then 0 else coalesce(V.REA_SELGITUS_OPT, 0) + 1 end)")
        .arg(matchBlank("LEPINGU_NR"), matchBlank("OSTU_VIIDE"), matchBlank("PART_ART_ID"),
            matchBlank("REA_SELGITUS_STR"));
}

// The lookup statement for the set of invoice values present; every value
// is a parameter. Rules of equal score go by their id, the older first, so
// the same invoice always lands on the same rule.
QString mappingRuleSql(bool contract, bool reference, bool article, bool description, const QString &collate)
{
    const auto param = [](const char *name) {
        return QStringLiteral("cast(:%1 as varchar(%2))").arg(QLatin1String(name)).arg(ConditionLength);
    };
    // The partner test is always present: a rule without a partner fits any seller, a rule with
    // one fits only its own.
    QStringList where;
    where << QStringLiteral("(V.PART_ID is null or V.PART_ID = :PART_ID)");
    if (contract)
        where
            << QStringLiteral("(%1 or V.LEPINGU_NR = %2)").arg(matchBlank("LEPINGU_NR"), param("LEPINGU_NR"));
    if (reference)
        where
            << QStringLiteral("(%1 or V.OSTU_VIIDE = %2)").arg(matchBlank("OSTU_VIIDE"), param("OSTU_VIIDE"));
    // Without an article, as for a lookup made outside an item row, rules that set an article are
    // dropped altogether. The row text below is treated the same way.
    if (article)
        where << QStringLiteral("(%1 or V.PART_ART_ID = %2)")
                     .arg(matchBlank("PART_ART_ID"), param("PART_ART_ID"));
    else
        where << matchBlank("PART_ART_ID");
    // The item text goes in twice: as written for "containing", which ignores case by itself, and
    // in capitals for the other three tests, which compare it with the rule's text in capitals.
    // With test 2, "Elekter mai" becomes "ELEKTER MAI" and fits a rule text "elekter". With test 1
    // the pattern has to cover the whole text, so a pattern for a part of it needs % at its ends.
    if (description) {
        const QString text = QStringLiteral("cast(:REA_SELGITUS as varchar(%1))").arg(DescriptionLength);
        const QString upper
            = QStringLiteral("cast(:REA_SELGITUS_UPPER as varchar(%1))").arg(DescriptionLength);
        const QString containing = text + (collate.isEmpty() ? QString() : QLatin1Char(' ') + collate)
            + QStringLiteral(" containing");
        where << QStringLiteral(
            "(%1\n"
            "    or (coalesce(V.REA_SELGITUS_OPT, 0) = 0 and %2 V.REA_SELGITUS_STR)\n"
            "    or (V.REA_SELGITUS_OPT = 1 and %3 similar to upper(V.REA_SELGITUS_STR))\n"
            "    or (V.REA_SELGITUS_OPT = 2 and %3 starting with upper(V.REA_SELGITUS_STR))\n"
            "    or (V.REA_SELGITUS_OPT = 3 and %3 = upper(V.REA_SELGITUS_STR)))")
                     .arg(matchBlank("REA_SELGITUS_STR"), containing, upper);
    } else {
        where << matchBlank("REA_SELGITUS_STR");
    }
    // FindMappingRule reads these five columns by position, so a change of their order or number
    // has to be made there too.
    return QStringLiteral(
               "select first 1 V.KULUKONTO, V.ALLKONTO_NR, V.PROJEKT_ID, V.LEPING_ID, V.OBJKL_KOOD\n"
               "from E_ARVE_IMP_VASTED V\n"
               "where ")
        + where.join(QStringLiteral("\n  and ")) + QStringLiteral("\norder by ") + matchScore()
        + QStringLiteral(" desc, V.E_ARVE_IMP_VASTED_ID");
}

// The trimmed text of a child element; empty when there is none.
QString childText(const IXMLNode &node, const char *name)
{
    if (!node) return QString();
    const IXMLNode child = node->FindNode(QLatin1String(name));
    return child ? child->Text().trimmed() : QString();
}

// A missing address gives an empty string, which FillPartner skips, so the partner's own address
// stays as it is.
QString joinedAddress(const XMLRef<TXMLAddressRecord> &address)
{
    if (!address) return QString();
    QString joined;
    for (const QString &part : { address->Get_PostalAddress1(), address->Get_PostalAddress2(),
             address->Get_City(), address->Get_PostalCode(), address->Get_Country() })
        joined = JoinNonEmpty(joined, part.trimmed(), QStringLiteral(", "));
    return joined;
}

TdmOtsija &finder()
{
    if (!dmOtsija) finders::RaiseChooserNotAvailable(QStringLiteral("Otsija"));
    return *dmOtsija;
}

// A partner's bank account as the invoice gives it: a domestic number and
// an IBAN, each of its own kind. An account number that is itself an IBAN
// counts as the IBAN, and an Estonian IBAN gives the domestic number.
struct TInvoiceAccount {
    // Empty when the invoice gives only an IBAN from outside the home country;
    // AddPartnerBankAccounts then leaves PKONTO_NR of a new row unset.
    QString number;
    QString iban;
};

// Sorts the two values of the invoice into a domestic number and an IBAN. If the number field
// holds a valid home IBAN and the IBAN field is empty, the value moves to iban, number is cleared,
// and the last step derives the domestic number from the IBAN. A number that is not an IBAN is
// kept as given, also beside an IBAN.
TInvoiceAccount invoiceAccount(const QString &accountNumber, const QString &iban, const QString &homeCountry)
{
    TInvoiceAccount account { accountNumber.trimmed(), iban.trimmed() };
    if (!account.number.isEmpty() && IsValidIban(account.number)) {
        // When both fields hold an IBAN, the one from the IBAN field is kept and the other is
        // dropped.
        if (account.iban.isEmpty()) account.iban = account.number;
        account.number.clear();
    }
    if (account.number.isEmpty() && account.iban.size() > 2 && account.iban.startsWith(homeCountry)
        && IsValidIban(account.iban))
        account.number = IbanToBban(account.iban);
    return account;
}

// The partner's row of the bank holding the account: IBANs are looked up
// among the rows' IBANs and, for rows whose number column holds an IBAN,
// among their numbers; a domestic number among the rows' domestic numbers.
bool locateAccount(db::DataSet &accounts, int bankId, const TInvoiceAccount &account)
{
    // A hit leaves the dataset standing on the found row, which AddPartnerBankAccounts goes on to
    // read and edit. The bank is part of the key, so the same number at another bank is no match.
    const QString fields = QStringLiteral("PANK_ID;%1");
    if (!account.iban.isEmpty()) {
        const QString iban = RemoveSpaces(account.iban);
        for (const char *column : { "IBAN_IMP", "PKONTO_NR_IMP" })
            if (accounts.Locate(fields.arg(QLatin1String(column)), { bankId, iban })) return true;
    }
    // The IBAN is tried first; the domestic number serves for rows stored without one.
    if (!account.number.isEmpty() && account.number != account.iban)
        return accounts.Locate(
            fields.arg(QStringLiteral("PKONTO_NR_IMP")), { bankId, RemoveSpaces(account.number) });
    return false;
}

void postOrCancel(db::DataSet &dataSet)
{
    try {
        dataSet.Post();
    } catch (...) {
        // A refused row is not left half-made in the dataset.
        try {
            // An error from Cancel is swallowed, so that it does not hide the reason why the row
            // was refused.
            dataSet.Cancel();
        } catch (...) {
        }
        // The inner handler has ended by now, so this passes on the error of the Post.
        throw;
    }
}

// Text into a field, cut to the column's length.
void setFieldText(db::Field &field, const QString &text)
{
    // A size of 0 is taken as no limit and the text goes in whole.
    field.setAsString(field.Size() > 0 ? text.left(field.Size()) : text);
}

} // namespace

// --- datasets ----------------------------------------------------------------------------

void TdmEArveImp::BuildMatching()
{
    // A transaction assigned earlier is kept; the module's own is only the fallback.
    if (!sqlOtsiPartner.transaction()) sqlOtsiPartner.setTransaction(&trEArveImp);
    // When several partners share a registry code, the one with the lowest id is taken, so
    // repeated imports settle on the same partner.
    sqlOtsiPartner.setSQL(QStringLiteral("select first 1 PART_ID from PARTNER\n"
                                         "where TYYP_KOOD = 1 and REGNR = :REGNR\n"
                                         "order by PART_ID"));

    db::Query &rules = quEArveImpVasted;
    rules.Name = QStringLiteral("quEArveImpVasted");
    rules.setDatabase(&dm.dbFirma);
    rules.setTransaction(&dm.trBaasAndmed);
    rules.setSQL(
        QString::fromUtf8(RuleSelect) + QStringLiteral("order by E_ARVE_IMP_VASTED.E_ARVE_IMP_VASTED_ID"));
    // Only the table's own columns are handed over for writing; the two joined names are for
    // display.
    finance::MakeEditable(
        rules, QStringLiteral("E_ARVE_IMP_VASTED"), RuleColumns, { QStringLiteral("E_ARVE_IMP_VASTED_ID") });
    // Reads a single row again with the same joins, so that the partner's and the account's names
    // follow a changed PART_ID or KULUKONTO when the row is refreshed.
    rules.Update.RefreshSQL = QString::fromUtf8(RuleSelect)
        + QStringLiteral("where E_ARVE_IMP_VASTED.E_ARVE_IMP_VASTED_ID = :E_ARVE_IMP_VASTED_ID");
    // A new rule starts with the "sisaldab" test; the lookup statement also takes a NULL here as
    // 0.
    rules.OnNewRecord
        = [](db::DataSet &ds) { ds.FieldByName(QStringLiteral("REA_SELGITUS_OPT"))->setAsInteger(0); };
    rules.BeforePost = [this](db::DataSet &ds) { quEArveImpVastedBeforePost(ds); };
    finance::KeyFromGenerator(
        rules, QStringLiteral("E_ARVE_IMP_VASTED_ID"), QStringLiteral("GEN_E_ARVE_IMP_VASTED_ID"));
    rules.AfterPost = [this](db::DataSet &ds) { quEArveImpVastedAfterPost(ds); };
    rules.AfterDelete = [this](db::DataSet &ds) { quEArveImpVastedAfterPost(ds); };
    // Labels, required marks and text handlers sit on the field objects, so they are put on again
    // at each opening.
    rules.AfterOpen = [this](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "E_ARVE_IMP_VASTED_ID", QStringLiteral("ID") },
                { "E_ARVE_IMP_VASTED_NIMI", QStringLiteral("Kirjeldus") },
                { "PART_ID", QStringLiteral("PartID") }, { "PART_NIMI", QStringLiteral("PartneriNimi") },
                { "LEPINGU_NR", QStringLiteral("LepinguNr") },
                { "OSTU_VIIDE", QStringLiteral("Viitenumber") },
                { "PART_ART_ID", QStringLiteral("PartArtKood") },
                { "REA_SELGITUS_STR", QStringLiteral("ArveReaTekst") },
                { "REA_SELGITUS_OPT", QStringLiteral("...") }, { "KULUKONTO", QStringLiteral("KuluKontoNr") },
                { "KULUKONTO_NIMI", QStringLiteral("Kulukonto nimi") },
                { "ALLKONTO_NR", QStringLiteral("Allkonto") }, { "PROJEKT_ID", QStringLiteral("Projekt") },
                { "LEPING_ID", QStringLiteral("Leping") }, { "OBJKL_KOOD", QStringLiteral("Obkl") } });
        db::RequireFields(ds, { "E_ARVE_IMP_VASTED_NIMI", "KULUKONTO" });
        db::Field *test = ds.FieldByName(QStringLiteral("REA_SELGITUS_OPT"));
        test->OnGetText = &TdmEArveImp::quEArveImpVastedREA_SELGITUS_OPTGetText;
        test->OnSetText = &TdmEArveImp::quEArveImpVastedREA_SELGITUS_OPTSetText;
        // PART_NIMI is among these although it is only joined: a name typed there goes through the
        // same check as a typed id.
        for (const char *name : RuleLookupFields)
            ds.FieldByName(QLatin1String(name))->OnSetText
                = [this](db::Field &f, const QString &text) { OnSetInputTextCheck(f, text); };
    };

    // The lookup shares the transaction of the rule editing, so it sees a rule as soon as it is
    // posted.
    sqlOtsiImpVaste.setTransaction(&dm.trBaasAndmed);
}

// --- partners ----------------------------------------------------------------------------

int TdmEArveImp::FindOrChoosePartner(const IXMLInvoice &invoice)
{
    // 0 stands for "no partner" throughout; SelectForPosting then passes over the row.
    if (!invoice) return 0;
    // The partner is filled from the invoice being worked on, also by the
    // hooks that run while the user adds one.
    Invoice = invoice;
    const auto seller = invoice->Get_InvoiceParties()->Get_SellerParty();
    const QString regNumber = seller->Get_RegNumber().trimmed();

    // An empty registry code would find every partner without one.
    if (!regNumber.isEmpty()) {
        db::Transaction *transaction = sqlOtsiPartner.transaction();
        if (transaction) transaction->ensureStarted();
        sqlOtsiPartner.ParamByName(QStringLiteral("REGNR")).setAsString(regNumber);
        sqlOtsiPartner.ExecQuery();
        const int found = sqlOtsiPartner.Eof() ? 0 : sqlOtsiPartner.AsInteger(0);
        sqlOtsiPartner.Close();
        // A partner found by its code is returned as it stands: the chooser, the hooks and
        // FillPartner are not reached on this path.
        if (found > 0) return found;
    }

    // While the chooser is open the user may add a partner in this shared dataset, so its two
    // handlers are replaced for that time. The replacements call the saved handlers first, and the
    // scope guard puts them back on each way out, also after an exception or a cancelled choice.
    db::Query &partner = ladu.Partners->quPartner;
    SavedPartnerAfterInsert = partner.AfterInsert;
    SavedPartnerAfterPost = partner.AfterPost;
    partner.AfterInsert = [this](db::DataSet &ds) { OnPartnerAfterInsert(ds); };
    partner.AfterPost = [this](db::DataSet &ds) { OnPartnerAfterPost(ds); };
    // Cleared so that an id left from an earlier choice is not taken for a partner added during
    // this one.
    m_addedPartner = 0;
    const auto restore = rtl::onScopeExit([this, &partner] {
        partner.AfterInsert = SavedPartnerAfterInsert;
        partner.AfterPost = SavedPartnerAfterPost;
        SavedPartnerAfterInsert = nullptr;
        SavedPartnerAfterPost = nullptr;
    });

    const auto &choose = finders::NamedChoosers().ChoosePartner;
    if (!choose) finders::RaiseChooserNotAvailable(QStringLiteral("Partnerite nimekiri"));
    bool ok = false;
    const int chosen
        = choose(seller->Get_Name().trimmed(), sqlOtsiPartner.transaction()).trimmed().toInt(&ok);
    // Text that is not a number, such as the empty string, leaves ok false and counts as no
    // choice.
    if (!ok || chosen <= 0) return 0;
    // A partner added during the choice has already been filled by the insert hook and given its
    // accounts by the post hook.
    if (chosen == m_addedPartner) return chosen;

    // The choice leaves the partner dataset on the chosen partner; when it
    // does not, it is looked for there.
    const auto onChosen = [&partner, chosen] {
        if (!partner.Active()) partner.Open();
        db::Field *key = partner.FieldByName(QStringLiteral("PART_ID"));
        return (!partner.IsEmpty() && key->AsInteger() == chosen)
            || partner.Locate(QStringLiteral("PART_ID"), chosen);
    };
    // If the dataset cannot be brought to the chosen partner, the id still counts, but the code
    // check and the filling are left out, as they would work on a different partner's row.
    if (!onChosen()) return chosen;
    // Codes are compared only when both sides have one; a partner without a code passes and gets
    // the invoice's from FillPartner. The check stands before the filling, so a mismatch changes
    // nothing.
    const QString partnerRegNumber = partner.FieldByName(QStringLiteral("REGNR"))->AsString().trimmed();
    if (!partnerRegNumber.isEmpty() && !regNumber.isEmpty() && partnerRegNumber != regNumber)
        throw EAppError(_(QStringLiteral("Vale partner, reg.number erineb")));
    FillPartner(false);
    return chosen;
}

void TdmEArveImp::OnPartnerAfterInsert(db::DataSet &dataSet)
{
    // The dataset's own handler runs first, so that the invoice's values are laid over whatever it
    // sets.
    if (SavedPartnerAfterInsert) SavedPartnerAfterInsert(dataSet);
    FillPartner(true);
    // The key is taken now rather than at the post, so that the post can be
    // told to be the added partner's.
    db::AssignGeneratedKey(dataSet, QStringLiteral("PART_ID"), QStringLiteral("PART_ID_GEN"));
    m_addedPartner = dataSet.FieldByName(QStringLiteral("PART_ID"))->AsInteger();
}

void TdmEArveImp::OnPartnerAfterPost(db::DataSet &dataSet)
{
    if (SavedPartnerAfterPost) SavedPartnerAfterPost(dataSet);
    // Other partners saved while the chooser is open do not get this seller's accounts.
    if (m_addedPartner > 0 && dataSet.FieldByName(QStringLiteral("PART_ID"))->AsInteger() == m_addedPartner)
        AddPartnerBankAccounts(true);
}

// Works on the current row of the partner dataset, so the caller has to have placed it there. A
// new partner gets each value the invoice has and is left unsaved for the user; an existing one is
// completed, posted and committed here.
void TdmEArveImp::FillPartner(bool newPartner)
{
    if (!Invoice) return;
    const auto seller = Invoice->Get_InvoiceParties()->Get_SellerParty();
    const auto contact = seller->Get_ContactData();
    db::Query &partner = ladu.Partners->quPartner;
    bool edited = false;
    // For an existing partner only empty fields are filled: one with an e-mail address but no
    // phone number gets the phone number and keeps its address. The name is passed with
    // forExisting false and so is never changed there.
    const auto put = [&](const char *name, const QString &value, bool forExisting) {
        if (value.isEmpty()) return;
        db::Field *field = partner.FieldByName(QLatin1String(name));
        if (!newPartner) {
            if (!forExisting || !field->AsString().trimmed().isEmpty()) return;
            // Edit is called once, at the first field that needs it; a partner with nothing to add
            // is neither edited nor posted.
            if (partner.State() == db::DataSetState::Browse) partner.Edit();
            edited = true;
        }
        setFieldText(*field, value);
    };
    put("NIMI", seller->Get_Name().trimmed(), false);
    put("REGNR", seller->Get_RegNumber().trimmed(), true);
    put("KMREGNR", seller->Get_VATRegNumber().trimmed(), true);
    put("TEL", contact->Get_PhoneNumber().trimmed(), true);
    put("E_POST", contact->Get_E_mailAddress().trimmed(), true);
    put("AADR", joinedAddress(contact->Get_LegalAddress()), true);
    put("POSTAADR", joinedAddress(contact->Get_MailAddress()), true);
    // The row is still being inserted; its accounts follow from OnPartnerAfterPost once it is
    // saved.
    if (newPartner) return;

    if (edited) postOrCancel(partner);
    AddPartnerBankAccounts(false);
    // Needed when fields changed but no account did; otherwise the accounts' own commit on the
    // same transaction has already kept both.
    if (edited && partner.transaction()) partner.transaction()->CommitRetaining();
}

void TdmEArveImp::AddPartnerBankAccounts(bool newPartner)
{
    if (!Invoice) return;
    const auto accountsOfSeller = Invoice->Get_InvoiceParties()->Get_SellerParty()->Get_AccountInfo();
    const int count = accountsOfSeller->Count();
    if (count == 0) return;

    db::Query &partner = ladu.Partners->quPartner;
    db::Query &accounts = ladu.PartnerBanking->quPartnPangaKontod;
    db::Transaction *transaction = partner.transaction();
    const int partnerId = partner.FieldByName(QStringLiteral("PART_ID"))->AsInteger();
    // Rows open for another partner are closed, so that the search below does not run among that
    // partner's accounts.
    if (accounts.Active() && accounts.ParamByName(QStringLiteral("PART_ID")).AsInteger() != partnerId)
        accounts.Close();
    if (!accounts.Active()) {
        accounts.setTransaction(transaction);
        accounts.Open();
    }
    const QString home = dm.GetHomeCountryCode();
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const auto info = accountsOfSeller->Get_Item(i);
        int bankId = 0;
        // The BIC is tried first; the bank's name is used only when there is no BIC or no bank was
        // found by it.
        if (const QString bic = info->Get_BIC().trimmed(); !bic.isEmpty() && transaction)
            bankId = finder().FindPankByBIC(bic, *transaction);
        if (bankId == 0) {
            if (const QString bankName = info->Get_BankName().trimmed(); !bankName.isEmpty()) {
                int intKey = 0;
                QString name, extra1, extra2, extra3;
                bankId = finder()
                             .FindByKind(53, bankName, transaction, intKey, name, true, false, extra1, extra2,
                                 extra3, nullptr, QString())
                             .toInt();
            }
        }
        // An account whose bank is not found is skipped, since rows are both looked up and added
        // by their bank.
        if (bankId <= 0) continue;

        const TInvoiceAccount account = invoiceAccount(info->Get_AccountNumber(), info->Get_IBAN(), home);
        if (account.number.isEmpty() && account.iban.isEmpty()) continue;
        // A partner added during the choice has no rows at its first save;
        // looking for them anyway keeps a second save from adding them twice.
        (void)newPartner;
        // A known account is touched only to add a missing IBAN: a row with just a domestic number
        // gets the invoice's IBAN and keeps its number. If it has an IBAN already, or the invoice
        // gives none, it is left alone.
        if (locateAccount(accounts, bankId, account)) {
            if (account.iban.isEmpty()
                || !accounts.FieldByName(QStringLiteral("IBAN"))->AsString().trimmed().isEmpty())
                continue;
            accounts.Edit();
        } else {
            accounts.Append();
            accounts.FieldByName(QStringLiteral("PANK_ID"))->setAsInteger(bankId);
            if (!account.number.isEmpty())
                setFieldText(*accounts.FieldByName(QStringLiteral("PKONTO_NR")), account.number);
        }
        if (!account.iban.isEmpty())
            setFieldText(*accounts.FieldByName(QStringLiteral("IBAN")), account.iban);
        // Each account is posted by itself; a refused one ends the loop with its error, before the
        // commit below.
        postOrCancel(accounts);
        changed = true;
    }
    // An existing partner's new accounts are kept also when none of its
    // fields changed; a new partner's are saved with the partner.
    if (changed && !newPartner && transaction) transaction->CommitRetaining();
}

// --- mapping rules -----------------------------------------------------------------------

bool TdmEArveImp::FindMappingRule()
{
    if (!Invoice) return false;
    // An entry asks for the account and the dimensions one variable at a time, and one lookup
    // serves them all. SelectForPosting, FirstInGroup and NextInGroup clear LookedUp when the
    // invoice or the element changes; other code that changes Invoice, GroupElement or PartId has
    // to do the same.
    if (Vaste.LookedUp) return Vaste.Found;
    Vaste = TVasteTulemus();

    const auto information = Invoice->Get_InvoiceInformation();
    const QString contract = information->Get_ContractNumber().trimmed().left(ConditionLength);
    const QString reference = information->Get_PaymentReferenceNumber().trimmed().left(ConditionLength);
    QString article, description;
    // Article and text come only from an item row. For any other element they stay empty, and
    // rules with those conditions drop out.
    if (GroupElement && GroupElement->LocalName() == QLatin1String("ItemEntry")) {
        article = childText(GroupElement, "SellerProductId").left(ConditionLength);
        description = childText(GroupElement, "Description").left(DescriptionLength);
    }

    db::Transaction &transaction = dm.trBaasAndmed;
    transaction.ensureStarted();
    const QString sql = mappingRuleSql(!contract.isEmpty(), !reference.isEmpty(), !article.isEmpty(),
        !description.isEmpty(), GetCollateClause(&sqlOtsiImpVaste));
    // The statement depends only on which values are present and on the collation, so rows of the
    // same shape reuse it with new parameters.
    if (sqlOtsiImpVaste.SQL() != sql) sqlOtsiImpVaste.setSQL(sql);
    sqlOtsiImpVaste.ParamByName(QStringLiteral("PART_ID")).setAsInteger(PartId);
    // These tests have to mirror the flags given to mappingRuleSql: a parameter exists in the
    // statement only when its value is present.
    if (!contract.isEmpty()) sqlOtsiImpVaste.ParamByName(QStringLiteral("LEPINGU_NR")).setAsString(contract);
    if (!reference.isEmpty())
        sqlOtsiImpVaste.ParamByName(QStringLiteral("OSTU_VIIDE")).setAsString(reference);
    if (!article.isEmpty()) sqlOtsiImpVaste.ParamByName(QStringLiteral("PART_ART_ID")).setAsString(article);
    if (!description.isEmpty()) {
        sqlOtsiImpVaste.ParamByName(QStringLiteral("REA_SELGITUS")).setAsString(description);
        sqlOtsiImpVaste.ParamByName(QStringLiteral("REA_SELGITUS_UPPER")).setAsString(description.toUpper());
    }
    sqlOtsiImpVaste.ExecQuery();
    const auto close = rtl::onScopeExit([this] { sqlOtsiImpVaste.Close(); });
    if (!sqlOtsiImpVaste.Eof()) {
        Vaste.KuluKonto = sqlOtsiImpVaste.AsString(0).trimmed();
        // NULL becomes 0, which GetInvoiceVar hands on as an empty variable.
        Vaste.AllkontoNr = sqlOtsiImpVaste.IsNull(1) ? 0 : sqlOtsiImpVaste.AsInteger(1);
        Vaste.ProjektId = sqlOtsiImpVaste.IsNull(2) ? 0 : sqlOtsiImpVaste.AsInteger(2);
        Vaste.LepingId = sqlOtsiImpVaste.IsNull(3) ? 0 : sqlOtsiImpVaste.AsInteger(3);
        Vaste.ObjklKood = sqlOtsiImpVaste.AsString(4).trimmed();
        Vaste.Found = true;
    }
    // Set also when no rule was found, so a miss is not looked up again; after an exception it
    // stays false and the next call tries anew.
    Vaste.LookedUp = true;
    return Vaste.Found;
}

// Refuses a rule that sets one of the bound conditions without a partner; the exception stops the
// post. A rule with no conditions at all is let through and serves as the general fallback.
void TdmEArveImp::quEArveImpVastedBeforePost(db::DataSet &dataSet)
{
    if (!dataSet.FieldByName(QStringLiteral("PART_ID"))->IsNull()) return;
    for (const char *name : PartnerBoundConditions) {
        const db::Field *condition = dataSet.FieldByName(QLatin1String(name));
        if (condition->AsString().trimmed().isEmpty()) continue;
        throw EAppError(_(QStringLiteral("Tingimuse '")) + condition->DisplayName()
            + _(QStringLiteral("' kasutamisel on vajalik määrata ka partner")));
    }
}

// Serves both posting and deleting, so each change of a rule is committed at once; the retaining
// commit keeps the transaction going for the open list. The cast holds because the handler is
// attached only to quEArveImpVasted, which is a db::Query.
void TdmEArveImp::quEArveImpVastedAfterPost(db::DataSet &dataSet)
{
    auto &rules = static_cast<db::Query &>(dataSet);
    if (rules.transaction() && rules.transaction()->InTransaction()) rules.transaction()->CommitRetaining();
}

// Shows nothing while the rule has no text to test, since the stored test has no effect then.
// Otherwise 2 shows as "algab", and a value outside the list, such as 7, as its number.
QString TdmEArveImp::quEArveImpVastedREA_SELGITUS_OPTGetText(const db::Field &field, bool display)
{
    (void)display;
    if (field.IsNull()) return QString();
    const db::Field *text = field.dataSet()->FindField(QStringLiteral("REA_SELGITUS_STR"));
    if (!text || text->AsString().trimmed().isEmpty()) return QString();
    const int value = field.AsInteger();
    if (value >= 0 && value < int(std::size(RowTextTests))) return QString::fromUtf8(RowTextTests[value]);
    return QString::number(value);
}

// Takes a test's exact name or its number: "algab" and "2" both store 2. Other text, the empty
// string included, stores 0, while a number outside the list, such as 7, leaves the field
// unchanged.
void TdmEArveImp::quEArveImpVastedREA_SELGITUS_OPTSetText(db::Field &field, const QString &text)
{
    for (int i = 0; i < int(std::size(RowTextTests)); ++i)
        if (text == QString::fromUtf8(RowTextTests[i])) {
            field.setAsInteger(i);
            return;
        }
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    if (!number)
        field.setAsInteger(0);
    else if (value >= 0 && value < int(std::size(RowTextTests)))
        field.setAsInteger(value);
}

void TdmEArveImp::OnSetInputTextCheck(db::Field &field, const QString &text)
{
    ladu.OnSetInputTextCheck(field, text);
}
