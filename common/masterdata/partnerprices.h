#pragma once

#include "common/masterdata/ladumaindata.h"

#include <QDate>
#include <QString>

// Special prices of partners with their delivery terms and history, and
// contract discounts. The master data module owns it
// (dmLaduMainData->SpecialPrices).
//
// A special price is either a fixed price without VAT (HIND, in VAL_KOOD,
// FIX_HIND 1) or a discount (SOODUSTUS): typing one clears the other. The
// price with VAT (HIND_KM) follows the price by the VAT rate of the row's
// KM_ID, the article's rate in the company's country today; typing it sets
// the price.
class TSpecialPricesModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TSpecialPricesModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // Special prices of the current partner (detail of quPartner by
    // :PART_ID; :VAIKIMISI_RIIK, the country of the VAT rate, is set by
    // whoever opens it), ordered by article; key from
    // GEN_PART_ART_ERIHIND_ID when a row is posted.
    db::Query quPartnEriHinnad { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Delivery terms a special price is limited to (detail of
    // quPartnEriHinnad by :PA_AR_ER_ID); the pair of ids is the key. Open
    // while the special prices are.
    db::Query quPartnEriHTarneTing { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The partner's special prices as they are (KEHTIV 1) and as they were
    // (KEHTIV 0, with DELETED when removed), by article and time of change;
    // read only (detail of quPartner by :PART_ID).
    db::Query quPartnEriHinnadAjalugu { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The delivery terms of a history row's special price, current and
    // removed (detail of quPartnEriHinnadAjalugu by :PA_AR_ER_ID).
    db::Query quPartnEriHTarneTingAjal { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Discounts the current partner has under contracts (detail of quPartner
    // by :PART_ID); key from GEN_PART_LEP_SOODUST_ID when a row is posted.
    db::Query quPartLepSoodust { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    // --- handlers of the special prices -------------------------------------------------
    // A new special price is a fixed price.
    static void quPartnEriHinnadNewRecord(db::DataSet &dataSet);
    // A price needs its currency ("Konkreetse erihinna korral tuleb määrata
    // ka valuuta!"); the fixed-price flag follows the price; the database
    // stamps the row.
    void quPartnEriHinnadBeforePost(db::DataSet &dataSet);
    // The delivery terms open and close with the special prices.
    void quPartnEriHinnadAfterOpen(db::DataSet &dataSet);
    void quPartnEriHinnadAfterClose(db::DataSet &dataSet);
    // HIND or KM_ID changed: the price with VAT follows; a price gets the
    // base currency of its start date (today without one) when it has no
    // currency, replaces a discount and is a fixed price.
    void quPartnEriHinnadHINDChange(db::Field &field);
    // The typed price with VAT (a small calculation allowed) sets the price;
    // an empty text clears it.
    void quPartnEriHinnadHIND_KMSetText(db::Field &field, const QString &text);
    // A discount clears the price and the fixed-price flag.
    static void quPartnEriHinnadSOODUSTUSChange(db::Field &field);
    // The article's VAT rate in the company's country today goes into KM_ID.
    void quPartnEriHinnadART_IDChange(db::Field &field);
    // The database stamps a delivery-term row.
    static void quPartnEriHTarneTingBeforePost(db::DataSet &dataSet);

    // --- handlers of the history ----------------------------------------------------------
    // The rates of the company's country; the delivery-term history opens
    // and closes with it.
    void quPartnEriHinnadAjaluguBeforeOpen(db::DataSet &dataSet);
    void quPartnEriHinnadAjaluguAfterOpen(db::DataSet &dataSet);
    void quPartnEriHinnadAjaluguBeforeClose(db::DataSet &dataSet);

    // --- contract discounts --------------------------------------------------------------
    // After a discount is saved or deleted the partner is read again (its
    // default discount is the database's).
    static void quPartLepSoodustAfterPost(db::DataSet &dataSet);

    // The VAT rate id (KM_ID) of the article in the country on the date as
    // the database's GET_ART_KM_MAAR picks it, in the special prices'
    // transaction; 0 when the article has no rate there.
    int GetArticleVatRateId(const QString &articleId, const QString &country, const QDate &date);
    // The statement behind it, prepared on first use.
    db::SqlStatement sqlArtKmMaar { &dm->Main->trBaasAndmed };

private:
    // 1 + rate/100 of the row's KM_ID; 1 when the row has no rate.
    double vatFactor(const db::DataSet &dataSet);
};
