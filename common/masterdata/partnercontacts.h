#pragma once

#include "common/masterdata/ladumaindata.h"

// Places of business, contact persons and related parties of partners. The
// master data module owns it (dmLaduMainData->PartnerContacts).
class TPartnerContactsModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TPartnerContactsModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // Places of business of the current partner (a detail of the partner
    // set); keys from PART_KOHT_ID_GEN when a row is posted. A change posts
    // the partner first.
    db::Query quPartneriKoht { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The agent lookup goes on the places' transaction and opens.
    void quPartneriKohtAfterOpen(db::DataSet &dataSet);
    // The agent lookup closes unless the partner set is open.
    void quPartneriKohtAfterClose(db::DataSet &dataSet);

    // The person register, by first and last name. Where contact persons are
    // partners a new person is a new partner, keyed by the partners'
    // generator; otherwise by K_ISIK_ID_GEN.
    db::Query quKontIsikud { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    void quKontIsikudAfterOpen(db::DataSet &dataSet);
    // A private person, of the current user's agent.
    void quKontIsikudNewRecord(db::DataSet &dataSet);
    void quKontIsikudBeforeClose(db::DataSet &dataSet);

    // Contact persons of the current partner (a detail of the partner set)
    // with the person's own phones and e-mail and the place's name; keys
    // from PK_ID_GEN. A change posts the partner first.
    db::Query quPartKont { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Where contact persons are partners, a partner is not its own contact.
    void quPartKontBeforePost(db::DataSet &dataSet);
    // An empty phone or e-mail of the link shows the person's own in a list;
    // an editor shows it empty.
    static QString quPartKontE_POSTGetText(const db::Field &field, bool display);

    // The partners of one person (:ISIK_ID) with the partner's full name and
    // the place's name; keys from PK_ID_GEN.
    db::Query quKontPart { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The full name of one person (:ISIK_ID).
    db::Query quKontNimiLU { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    // The partners related to the company, by partner name; keys from
    // GEN_PART_SEOTUS_ID.
    db::Query quSeotudPartnerid { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The relation kind's name (SEOTUSELIIK_NIMI).
    QString quSeotudPartneridCalcFields(const db::DataSet &dataSet);

    // Moves every reference of the place oldPlaceId to newPlaceId (document
    // heads, own warehouses' realisation places, contacts, web-shop orders)
    // and deletes the old place; a new id of 0 or less only deletes it. Works
    // in the transaction, starting it when it is not active and then
    // committing it (retaining). True at once when the old id is 0 or the new
    // one; false after an error box when the database refused. The partner id
    // takes no part in the work.
    bool ReplaceOrDeletePartnerPlace(
        int partnerId, int oldPlaceId, db::Transaction &transaction, int newPlaceId);
};
