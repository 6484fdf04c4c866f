#pragma once

#include "common/masterdata/ladumaindata.h"
#include "common/shell/cachedrecords.h"

#include <QString>
#include <memory>

// One payment term as documents read it, keyed by MAKSE_T_ID.
struct TMakTInfo {
    using KeyType = int;

    int GetKey() const { return MakseTId; }
    // Reads the current row of a dataset with the columns of MAKSE_T; the
    // texts trimmed, an empty value read as 0.
    void LoadFromRow(const db::DataSet &ds);

    int MakseTId = 0;
    QString Nimi;
    int Aeg = 0; // payment days
    double Viivis = 0; // late interest, percent a day
    double AleEtte = 0; // discount for paying in time, percent
    QString TrykiDokumendil;
    int KasutaVaikimisi = 0;
    double EttemaksuProtsent = 0;
    int MakseViis = 0; // 0 other, 1 cash, 2 card, 3 bank link, 4 cash on delivery
    int PankId = 0;
};

// Delivery and payment terms with their lookups and the payment-term cache.
// The master data module owns it (dmLaduMainData->Terms).
class TTermsModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TTermsModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // --- registers ------------------------------------------------------------------
    // Delivery terms with the name of the transport-cost article; key from
    // TARNE_T_ID_GEN when a row is posted.
    db::Query quTarneT { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Payment terms in the order of their days, with the card-receipt bank's
    // name; key from MAKSE_T_ID_GEN when a row is posted.
    db::Query quMakseT { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    // --- lookups of documents ---------------------------------------------------------
    // Payment terms (id, name, days) in the order of their days.
    db::Query quluMakseTingimus { &dm->Main->dbFirma, &dm->Main->trLookups };
    // Delivery terms with their clause, transport kind and VAT flags.
    db::Query quluTarneTingimus { &dm->Main->dbFirma, &dm->Main->trLookups };
    // Every column of the payment terms in the order of their days: what the
    // cache is filled from.
    db::Query quMakseTingimusList { &dm->Main->dbFirma, &dm->Main->trLookups };

    // --- the payment-term cache -------------------------------------------------------
    // Owns its records; filled by LoadPaymentTerms, read by the payment-term
    // reads below. Empty until loaded.
    std::unique_ptr<TRecordList<TMakTInfo>> PaymentTerms = std::make_unique<TRecordList<TMakTInfo>>(true);
    // Rebuilds the cache from quMakseTingimusList (opened for the purpose
    // and closed again when it was closed), in Main->trLookups or, after the
    // register stored a term, in the register's transaction (storedBy).
    // Errors of the database reach the caller with the cache emptied.
    void LoadPaymentTerms(db::DataSet *storedBy = nullptr);

    // --- handlers -----------------------------------------------------------------------
    // After a delivery or payment term is saved or deleted, the documents'
    // lookup of that kind is read again when it is open; a loaded payment-
    // term cache is rebuilt as well, so that documents do not go on with a
    // term's former days or method.
    void quTarneTAfterPost(db::DataSet &dataSet);
    void quMakseTAfterPost(db::DataSet &dataSet);
    // The clause's name for display, the code for editing.
    QString quTarneTINCOTERM_KOODGetText(const db::Field &field, bool display);
    // For display a blank place of a term with a clause shows the clause's
    // default place in parentheses.
    QString quTarneTINCOTERM_KOHTGetText(const db::Field &field, bool display);
    // The transport kind's name for display, the number for editing.
    QString quTarneTTRANSP_LIIK_IDGetText(const db::Field &field, bool display);
    // The payment method's word for display (another code: its number), the
    // number for editing; empty shows nothing.
    static QString quMakseTMAKSE_VIISGetText(const db::Field &field, bool display);
    static void quluMakseTingimusAfterOpen(db::DataSet &dataSet);
    static void quluTarneTingimusAfterOpen(db::DataSet &dataSet);

    // --- reads of documents -------------------------------------------------------------
    // Delivery terms by TARNE_T_ID through quluTarneTingimus, which is opened
    // when closed and left on the term. Id 0 is never found and leaves the
    // lookup alone.
    bool FindDeliveryTerm(int deliveryTermId);
    // Trimmed texts; empty when the term is not found.
    QString GetDeliveryTermIncoterm(int deliveryTermId);
    QString GetDeliveryTermIncotermPlace(int deliveryTermId);
    QString GetDeliveryTermTransportKind(int deliveryTermId);
    // The flag is above 0; false when the term is not found.
    bool GetDeliveryTermMTAMVV(int deliveryTermId);
    bool GetDeliveryTermKSEOM(int deliveryTermId);
    bool GetDeliveryTermKPKKMS(int deliveryTermId);
    bool GetDeliveryTermKAUGMYYK(int deliveryTermId);

    // Payment terms by MAKSE_T_ID from the cache: AEG (0 when not cached),
    // ETTEMAKSU_PROTSENT (0), MAKSE_VIIS (-1), PANK_ID (0).
    int GetPaymentTermDueDays(int paymentTermId);
    double GetPaymentTermPrepaymentPercent(int paymentTermId);
    int GetPaymentTermMethod(int paymentTermId);
    int GetPaymentTermBank(int paymentTermId);
    // The first cached term marked as the default; 0 when none.
    int GetDefaultPaymentTerm();

private:
    bool deliveryTermFlag(int deliveryTermId, const char *column);
    QString deliveryTermText(int deliveryTermId, const char *column);
    bool m_paymentTermsLoaded = false;
};
