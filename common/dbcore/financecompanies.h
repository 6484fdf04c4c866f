#pragma once

#include "common/dbcore/maindata.h"

// The finance program's side of the company: the open company's row, subledger check dates, address
// rules and the partner data of the company link. The main data module owns it
// (dmTolvarMainData->FinanceCompanies) and keeps it as long as it lives; every dataset here works on
// the owner's connections.
class TFinanceCompaniesModule
{
    TdmTolvarMainData *const dm; // the owner

public:
    explicit TFinanceCompaniesModule(TdmTolvarMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, transactions and hooks of the datasets below; the owner
    // calls it once, when all its modules exist.
    void Build();

    // quFirmad limited to the open company's row (it stays so limited).
    void OpenActiveCompanyData();
    // The finance program's date-text expansion: trimmed and filtered with
    // the date separators the preferences allow.
    QString FinanceExpandDateText(const QString &text) const;

    // The finder's field-text entry (ClearLookupFields); none: the base
    // stores the text in the field.
    std::function<void(db::Field &field, const QString &text)> FinderSetInputText;

    // Check dates of the subledgers, in their own transaction.
    db::Transaction trReskKorras { &dm->dbFirma };
    db::Query quORKorras { &dm->dbFirma, &trReskKorras };
    db::Query quMRKorras { &dm->dbFirma, &trReskKorras };
    void OpenSubledgerCheckDates();
    void CloseSubledgerCheckDates();
    // Kind 1 payables, 2 receivables; a null date when the company keeps no
    // subledger or it has no check of that kind.
    QDate GetSubledgerCheckDate(int kind);
    QDate GetPayablesCheckDate() { return GetSubledgerCheckDate(1); }
    QDate GetReceivablesCheckDate() { return GetSubledgerCheckDate(2); }

    // Partner-address preferences.
    bool IsAddressSplitRequired() const;
    bool SplitAddressAtOnce() const;
    bool SplitAddressAtOnceEE() const;

    // partner data for the company link (companylink.cpp)
    db::Transaction trNameLookup { &dm->dbFirma };
    db::Query quNameLinkLookup { &dm->dbFirma, &trNameLookup };
    db::Query quLisaSeos { &dm->dbFirma, &trNameLookup };
    db::SqlStatement sqlLookupOtsija { &trNameLookup };
    // Asks the link for the partner of a partner sub-account and records the
    // code the link answers it under; true when the partner was found.
    bool SaveImportSubAccountMap(int subAccount, bool interactive, int reportKind, const QString &name);
    // The built-in answer of the link: the partner linked to the
    // sub-account, written into the record's twelve fields.
    bool FindPartnerDataForSubAccount(const QString &importCode, int subAccount, const QString &name,
        char16_t *record, int fieldLength, bool interactive, int reportKind);
    // Lets the user link a partner to the sub-account; the partner's id, or
    // 0 when nothing was linked.
    int LinkPartnerToSubAccount(int subAccount, const QString &name, db::Transaction *transaction);
    // Gives the link wrapper of the open company this module's built-in
    // answer when it has none.
    void BindFirLinkAnswer();
    // The partner sub-accounts (group 1) that carry a balance of current
    // entries and are not linked yet: with the import map, to no code of the
    // company link; without it, to no existing partner. Its select is set by
    // SetUnlinkedSubAccountsSql before it opens.
    db::Query quSeostamataNimed { &dm->dbFirma, &trNameLookup };
    void SetUnlinkedSubAccountsSql(bool useImportMap);
    // The finder's partner choice: search text and transaction; the chosen
    // partner's id and name, or false when nothing was chosen. None: no
    // partner can be chosen.
    std::function<bool(
        const QString &searchText, db::Transaction *transaction, int &partnerId, QString &partnerName)>
        ChoosePartnerHook;
};
