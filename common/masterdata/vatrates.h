#pragma once

#include "common/masterdata/ladumaindata.h"
#include "common/shell/dynmas.h"

#include <QDate>
#include <QVariantMap>
#include <memory>

// One VAT rate of the company as the cache keeps it.
struct TKMInfo {
    QString KOOD; // trimmed
    int KM_ID = 0;
    QString NIMI; // trimmed
    double MAAR = 0; // percent
    int KASUTA_VAIKIMISI = 0; // not 0: the default rate
    QString RIIGI_KOOD; // trimmed; may be empty
    int KM_LIIK = 0; // 0 ordinary, 1 tax-free, 2 not a turnover; others kept as they are

    // From the current row of a dataset with the columns of KM_MAARAD.
    void Fill(const db::DataSet &row);
    int GetKey() const { return KM_ID; }
};

// The VAT-rate cache of the company, the VAT lookup and the distance-sales VAT
// registrations. The master data module owns it (dmLaduMainData->Vat).
//
// The cache answers without reading the database; a rate a caller asks for by
// code or by country, kind and rate that the company lacks is copied from the
// common database's rates, in a transaction of its own, so the copy never
// commits another window's pending work.
class TVatRatesModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TVatRatesModule(TdmLaduMainData &owner);
    ~TVatRatesModule();
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // Keyed by KM_ID, in the order the rates were added: the rows of
    // quKaibemaksud, then the rates added later. Empty until a company is
    // opened; owns its elements.
    std::unique_ptr<TIdDyn_mas<TKMInfo, int>> VatRates;

    // Replaces the cache by all rates of the open company; called on every
    // company opening. quKaibemaksud is closed afterwards, also on an error.
    void LoadVatRates();

    // By id; the empty value of the type when the id is not cached.
    QString GetVatRateCode(int id);
    // country, when given, receives the rate's country (only when cached).
    QString GetVatRateName(int id, QString *country = nullptr);
    QString GetVatRateCountry(int id);
    double GetVatRatePercent(int id);
    int GetVatRateKind(int id);

    // The first cached rate whose code is exactly this text; 0 when none.
    int FindVatRateIdByCode(const QString &code);
    // The first cached default rate whose country is empty or the open
    // company's; 0 when none.
    int GetDefaultVatRateId();
    // The first cached rate of the country (empty: the company's) and kind,
    // for kind 0 also of the rate; a missing one is copied from the common
    // database. Neither there: the message "VIGA: Ei leia käibemaksumäära
    // ..." and 0.
    int FindVatRateId(const QString &country, int kind, double rate);
    int FindZeroVatRateId(const QString &country);
    int FindTaxFreeVatRateId(const QString &country);
    int FindNonTurnoverVatRateId(const QString &country);
    // By code ignoring case, the code then rewritten as stored. A rate not
    // cached is copied from the common database, after the question when one
    // is given (any answer but Yes gives 0). 0 when none, without a message.
    int FindVatRateByCode(QString &code, const QString &question);
    // Copies the first of the common database's rates that meet the
    // condition into the company's KM_MAARAD (same KM_ID, not the default)
    // and into the cache; returns its id, 0 when none meets it. The
    // condition is SQL on KM_MAARAD whose ":NAME" parameters take the values
    // of the map: typed text is bound, never written into the statement.
    // Only the copy is committed; on an error nothing is, and the error
    // reaches the caller.
    int LoadVatRatesWhere(const QString &condition, const QVariantMap &values = {});
    // Refills the cached rate of the id from the dataset's current row, or
    // appends a new element when the id is 0 or less or not cached.
    TKMInfo *UpdateVatRateInfo(int id, const db::DataSet &row);

    // The company's VAT number for distance sales in the country on the
    // date (a null date: today); empty when none holds then.
    QString GetDistanceSaleVatRegNr(const QString &country, const QDate &date);
    bool HasDistanceSaleVatReg(const QString &country, const QDate &date);

    // BeforeOpen of quKMLookup: the rates of the company's country.
    void quKMLookupBeforeOpen(db::DataSet &dataSet);

    // VAT-rate lookup of the company's country (KM_ID, LIST_FIELD: code, name
    // and country); open while an extra-cost-kind list needs it
    // (TdmLaduMainData::SetVatLookupUsers).
    db::Query quKMLookup { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // All rates of the company, read by LoadVatRates.
    db::Query quKaibemaksud { &dm->Main->dbFirma, &dm->Main->trLookups };
    // The company's VAT registrations in other countries for distance sales,
    // ordered by country; key from GEN_KAUGMYYK_KMREG_ID.
    db::Query quKaugMyykKmReg { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Currencies: VAL_KOOD and LIST_FIELD (code and name), ordered by code.
    db::Query quValLookup { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

private:
    TKMInfo *findCached(int id);
};
