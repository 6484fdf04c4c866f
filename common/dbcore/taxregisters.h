#pragma once

#include "common/dbcore/filterquery.h"
#include "common/dbcore/maindata.h"

// Tax registers, state holidays, document-balance calculations, fixed-asset groups. The main data
// module owns it (dmMainData->TaxRegisters) and keeps it as long as it lives; every dataset here works
// on the owner's connections.
class TTaxRegistersModule
{
    TdmMainData *const dm; // the owner

public:
    explicit TTaxRegistersModule(TdmMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, transactions and hooks of the datasets below; the owner
    // calls it once, when all its modules exist.
    void Build();

    // Tax registers, holidays, document-balance calculations, fixed-asset
    // groups (taxregisters.cpp).
    db::Transaction trMaksud { &dm->dbMainData };
    TFilterQuery quMaksuLiigid { &dm->dbMainData, &trMaksud };
    db::Query quMaksuLiigiArvut { &dm->dbMainData, &trMaksud };
    TFilterQuery quMaksuLiigiGr { &dm->dbMainData, &trMaksud };
    TFilterQuery quMaksuTeateGr { &dm->dbMainData, &trMaksud };
    db::Query quMaksuEttemArvut { &dm->dbMainData, &trMaksud };
    // Detail of the company row: takes :FIR_KOOD from its master.
    db::Query quFirMaksuLiigid { &dm->dbMainData, &trMaksud };
    db::Query quKmdAruTyyp { &dm->dbMainData, &trMaksud };
    db::Query quKmdMain { &dm->dbMainData, &trMaksud };
    db::Query quTsdAruTyyp { &dm->dbMainData, &trMaksud };
    db::Query quTsdMain { &dm->dbMainData, &trMaksud };
    db::Query quTsdMainDet { &dm->dbMainData, &trMaksud };
    db::Query quTsdLisa1 { &dm->dbMainData, &trMaksud };
    TFilterQuery quRiigiPyhad { &dm->dbMainData, &trMaksud };
    db::Query quLDokSaldoArvutYld { &dm->dbMainData, &trMaksud };
    db::Query quPohivaraGrYld { &dm->dbMainData, &trMaksud };
    db::Transaction trFirmaRegistrid { &dm->dbFirma };
    db::Query quLDokSaldoArvut { &dm->dbFirma, &trFirmaRegistrid };
    db::Query quLDokSaldoArvutLU { &dm->dbFirma, &dm->trLookups };
    db::Query quPohivaraGr { &dm->dbFirma, &trFirmaRegistrid };
    // Side codes: 0 "D-K", 1 "D", 2 "K", 3 "K-D", 4 "-D", 5 "-K".
    static QString quMaksuEttemArvutD_KGetText(const db::Field &field, bool display);
    // Side codes 0 to 3 only.
    static QString quLDokSaldoArvutLDSA_D_KGetText(const db::Field &field, bool display);
    static QString TaiendavTmvMinLiikGetText(const db::Field &field, bool display);
    static void TaiendavTmvMinLiikSetText(db::Field &field, const QString &text);
    static QString OnPvHindamiseMeetodGetText(const db::Field &field, bool display);
    // The country whose tax kinds, groups and notice groups show; empty: all.
    QString TaxKindCountry;
    void SetTaxKindCountry(const QString &countryCode);
    bool quMaksuLiigidFilterRecord(db::DataSet &dataSet) const;
    bool quRiigiPyhadFilterRecord(db::DataSet &dataSet) const;
    void quRiigiPyhadNewRecord(db::DataSet &dataSet);
    // Rows taken from the general list are neither changed nor deleted.
    void quLDokSaldoArvutBeforeEdit(db::DataSet &dataSet);
    void quLDokSaldoArvutAfterPost(db::DataSet &dataSet);
    void quFirMaksuLiigidML_GR_KOODChange(db::Field &field);
};
