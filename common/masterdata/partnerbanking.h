#pragma once

#include "common/masterdata/ladumaindata.h"

// Bank accounts and direct-debit agreements of partners. The master data
// module owns it (dmLaduMainData->PartnerBanking).
class TPartnerBankingModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TPartnerBankingModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // Bank accounts of the current partner (a detail of the partner set) with
    // the bank's country; keys from GEN_PANGAKONTOD_ID when a row is posted.
    db::Query quPartnPangaKontod { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The first kind allowed on invoices; the partner's first account is its
    // main account; active.
    void quPartnPangaKontodNewRecord(db::DataSet &dataSet);
    // The kind, a number required, the import forms, the main account of a
    // partner's only account, the IBAN and a home bank's national number
    // valid, and the IBAN of a home bank's number when there is none.
    void quPartnPangaKontodBeforePost(db::DataSet &dataSet);
    // The number of a saved account changes only when the user confirms;
    // then the main module's handler stores it with its IBAN and import form.
    void quPartnPangaKontodPKONTO_NRSetText(db::Field &field, const QString &text);
    void quPartnPangaKontodIBANSetText(db::Field &field, const QString &text);

    // Direct-debit agreements of the current partner: those of its own
    // reference number and those of its contracts. Read only; its select is
    // written anew before every opening.
    db::Query quPartOtseKorr { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    void quPartOtseKorrBeforeOpen(db::DataSet &dataSet);
    static QString quPartOtseKorrOK_PANK_IDGetText(const db::Field &field, bool display);

    // The name of a direct-debit bank by the code its agreements carry (1 to
    // 6); empty for any other code.
    static QString OtseKorrPankName(int code);
    // The first bank-account kind allowed on invoices, from the common
    // database: its code (trimmed), and its name when asked; an empty code
    // when there is none.
    QString GetPangakontoLiigid(QString *name = nullptr);

private:
    QString directDebitSql() const;
};
