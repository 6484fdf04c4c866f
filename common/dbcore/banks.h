#pragma once

#include "common/dbcore/maindata.h"

#include <QString>

// Estonian domestic bank account numbers and IBANs.

// True for a domestic account number: digits and blanks only (blanks do not
// count), 4 to 14 digits, a right 7-3-1 check digit; with testBankCode the
// first two digits must also be a bank code that BbanToIban knows.
bool IsValidBban(const QString &text, bool testBankCode);
// "EE", the two mod-97 check digits, the bank code (the number's first two
// digits) and the number left-padded with zeros to 14 digits; empty when
// the text is not a domestic number of a known bank.
QString BbanToIban(const QString &text);
// True for an IBAN: at most 60 characters, A to Z and digits only, two
// leading letters, mod-97 check value 1, exactly 20 characters for "EE".
bool IsValidIban(const QString &text);
// The domestic number inside an "EE" IBAN (the digits after the bank code,
// leading zeros dropped); empty for any other IBAN.
QString IbanToBban(const QString &iban);

// Banks of the company and of the common database, bank-account number rules. The main data module
// owns it (dmMainData->Banks) and keeps it as long as it lives; every dataset here works on the
// owner's connections.
class TBanksModule
{
    TdmMainData *const dm; // the owner

public:
    explicit TBanksModule(TdmMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, transactions and hooks of the datasets below; the owner
    // calls it once, when all its modules exist.
    void Build();

    // Banks of the company (build transaction) and the general bank list of
    // the common database (transaction of the common currencies).
    db::Transaction trValuutadMain { &dm->dbMainData };
    db::Query quPangad { &dm->dbFirma, &dm->trBuild };
    db::Query quYldPangad { &dm->dbMainData, &trValuutadMain };
    void quPangadBeforePost(db::DataSet &dataSet);
    void quYldPangadBeforePost(db::DataSet &dataSet);
    // BIC: stored without blanks; nothing left clears the field.
    static void OnSetTextEemaldaTyhikud(db::Field &field, const QString &text);
    // Bank account rows (any dataset with RIIGI_KOOD, PKONTO_NR, IBAN and
    // PKONTO_NR_IMP): a domestic number of a home-country bank fills the
    // IBAN, an IBAN of the home country fills the domestic number.
    void quFirPangaKontodPKONTO_NRSetText(db::Field &field, const QString &text);
    void quFirPangaKontodIBANSetText(db::Field &field, const QString &text);
};
