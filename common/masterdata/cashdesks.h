#pragma once

#include "common/dbcore/passwords.h"
#include "common/masterdata/ladumaindata.h"

#include <QString>

// Sales agents, cash desks and cash registers. The master data module owns it
// (dmLaduMainData->CashDesks).
//
// An agent may be added, deleted and given its program user only by a user
// whose role in the open company is "ADMINN"; any other user changes only
// his own agent.
class TCashDesksModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TCashDesksModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // --- agents ---------------------------------------------------------------------------
    // Sales agents (partners of type 2) with the full name of their employee
    // card, by family and first name; key from PART_ID_GEN when a new row is
    // started.
    db::Query quAgendid { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Employee cards (I_K_ID, ISIK_KOGUNIMI) by full name.
    db::Query quIsikuKaardidLU { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    // --- cash desks -----------------------------------------------------------------------
    // Cash desks with their responsible user; key from KASSA_ID_GEN when a
    // new row is started. Opening it opens the users' lookup, closing it
    // closes that.
    db::Query quOmaKassa { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The users of the company (:FIR_KOOD) from the common database:
    // KAS_KOOD and NIMI (first name, two blanks, family name).
    db::Query quKassaKasutajaLU { &dm->Main->dbMainData, &dm->Main->Passwords->trKasutajad };

    // --- cash registers ----------------------------------------------------------------------
    // Every cash register by code with the names of its cash desk, warehouse
    // and price list, in its own transaction; written by the code it had.
    db::Query quKassaAparaadid { &dm->Main->dbFirma, &dm->trKassaAparaadid };
    // Lookups of the register window, in its transaction, read whole on
    // opening: cash desks by name; warehouses, own ones first; the active
    // transaction kinds of the types MYA, KSO and KVO by name.
    db::Query quKASSAOmaKassLU { &dm->Main->dbFirma, &dm->trKassaAparaadid };
    db::Query quKASSAOmaLaduLU { &dm->Main->dbFirma, &dm->trKassaAparaadid };
    db::Query quKASSATehLiikLU { &dm->Main->dbFirma, &dm->trKassaAparaadid };
    // The registers to choose from: code, shop name and TAISNIMI (code, two
    // blanks, shop name) by shop name, read whole on opening.
    db::Query quLUKassa { &dm->Main->dbFirma, &dm->trLUKassa };
    // Turns the registers' transactions into documents; its user commits.
    db::StoredProc spTeeKassatehinguteDokumendid { &dm->Main->dbFirma, &dm->trKassaDokTeisendamine };

    // --- handlers --------------------------------------------------------------------------
    // True when the signed-in user's role in the open company is "ADMINN".
    bool IsCompanyAdmin() const;

    // SYSNIMI is the administrator's to set; the employee card is found by
    // the person's name.
    void quAgendidAfterOpen(db::DataSet &dataSet);
    // Only an administrator adds and deletes agents; others change only
    // their own agent. A refusal shows "VIGA: Kasutajaõigused puuduvad !"
    // and abandons the operation silently.
    void quAgendidBeforeInsert(db::DataSet &dataSet);
    void quAgendidBeforeEdit(db::DataSet &dataSet);
    void quAgendidBeforeDelete(db::DataSet &dataSet);
    // NIMI is the trimmed first name, a blank and the trimmed family name.
    static void quAgendidBeforePost(db::DataSet &dataSet);
    // An agent whose SYSNIMI is the signed-in user becomes his own agent;
    // the agent lookup by name is read again when next used.
    void quAgendidAfterPost(db::DataSet &dataSet);
    void quAgendidAfterDelete(db::DataSet &dataSet);

    void quOmaKassaBeforeOpen(db::DataSet &dataSet);
    void quOmaKassaAfterClose(db::DataSet &dataSet);

    static void quKassaAparaadidNewRecord(db::DataSet &dataSet);
    static void quKassaAparaadidAfterInsert(db::DataSet &dataSet);
    // n > 0 shows "n minut" (1) or "n minutit"; 0, negative or empty
    // nothing. The edit text is the number.
    static QString quKassaAparaadidKINNITATUD_DOK_MUUDETAV_MINGetText(const db::Field &field, bool display);
};
