#pragma once

#include "common/dbcore/accountnumbers.h"
#include "common/dbcore/maindata.h"

#include <QString>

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
    // IBAN, an IBAN of the home country fills the domestic number and, in a
    // row without a bank yet (PANK_ID, with PANGA_NIMI where the row has
    // it), the home bank its code names.
    void quFirPangaKontodPKONTO_NRSetText(db::Field &field, const QString &text);
    void quFirPangaKontodIBANSetText(db::Field &field, const QString &text);

private:
    void fillBankOfIban(db::DataSet &row, const QString &iban);
};
