#pragma once

#include "common/masterdata/ladumaindata.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <map>

namespace db
{
class DataSet;
class Field;
class Transaction;
}

// Partners: the partner register, its rules, names and registration numbers,
// and the finance program's partner set. The master data module owns it
// (dmLaduMainData->Partners).
//
// The record rules find their fields by name in the dataset that raised the
// event, so that the partner set and the finance partner set share them.
class TPartnersModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TPartnersModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist.
    void Build();

    // --- datasets ---------------------------------------------------------------------
    // The partner register: ordinary partners (TYYP_KOOD 1) by name, with the
    // names of the group, sub-group, debt state, activity and agent; keys from
    // PART_ID_GEN; the row is read again after every post. The partner list
    // writes its own select (PartnerSelectText with its conditions).
    db::Query quPartner { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // The finance program's partners with their group-1 sub-account, and the
    // group-1 sub-accounts no partner is linked to yet (rows without a
    // partner); saving such a row makes the partner and links it.
    db::Query quPartnFin { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // A partner lookup; its user sets the select.
    db::Query quPartnerLU { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Notes of the current partner by date (a detail of the partner set);
    // keys from GEN_PART_NOTE_ID. A change posts the partner first.
    db::Query quPartnerNotes { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Messages to show for one partner (:PART_ID), the newest last day
    // first; keys from GEN_PART_TEATED_ID.
    db::Query quPartnerileTeated { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Partner groups by code, and the sub-groups of the current group.
    db::Query quPartGrupp { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    db::Query quPartAllGrupp { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // A new web user id of a partner (:PART_ID).
    db::SqlStatement sqlMakePartWebUid { &dm->Main->trBuild };

    // Lookups of the partner card. The first four are opened and closed with
    // the partner set, on its transaction; the second agent lookup, by name,
    // finds the current user's agent.
    db::Query quMaksTingimusLu { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    db::Query quTarneTingimusLU { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    db::Query quHinnakiriLU { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    db::Query quAgentLU { &dm->Main->dbFirma, &dm->Main->trLookups };
    db::Query quAgentLU2 { &dm->Main->dbFirma, &dm->Main->trLookups };

    // The select list and joins of the partner set, without conditions and
    // order: where contact persons are partners, SEOTUD_PART_ARV counts the
    // partners this one is a contact of, otherwise it is empty.
    QString PartnerSelectText() const;

    // --- state ------------------------------------------------------------------------
    // The current user's agent (0 and empty when the user is none), set by
    // RefreshAgents.
    int CurrentAgentId = 0;
    QString CurrentAgentName;
    // A legal person or sole proprietor needs an activity code (company
    // parameter PART_EMTAK_KOHUSTUSLIK above 0), set by IsPartnerEmtakRequired.
    bool PartnerEmtakRequired = false;
    // The finance partner list sets the account of the sub-account before it
    // adds a partner from a row without one; empty: the account of
    // sub-account group 1 with the most sub-accounts.
    QString PendingSubAccountAccount;
    // Between the first save of a row without a partner and the end of that
    // save (or its cancel): the sub-account to link, and the modify statement
    // that the insert statement stands in for.
    int PendingSubAccount = 0;
    QString SavedPartnFinModifySql;

    // --- operations -------------------------------------------------------------------
    // Reopens the agent lookup by name (closed first when forced) and finds
    // the agent whose SYSNIMI is exactly the signed-in user's name.
    void RefreshAgents(bool force);
    // Reads PART_EMTAK_KOHUSTUSLIK into PartnerEmtakRequired.
    void IsPartnerEmtakRequired();
    // Opens the agent lookup unless it is open. The lookup follows the
    // partner sets onto their transactions, and a set may stand on a
    // caller's transaction that does not outlive the caller: a lookup left
    // without one reads on the base-data transaction again.
    void OpenAgentLookup();
    // Closes the lookups that follow a partner set and puts them back on the
    // base-data transaction, so that none is left on a transaction that
    // goes with the window or document that lent it.
    void ReturnLookups(std::initializer_list<db::Query *> lookups);

    // Listeners of this module, told when a partner (kind 14) or a partner
    // place (kind 18) changed.
    using PartnerChangeListener = std::function<void(int lookupKind, const QString &key)>;
    int AddPartnerChangeListener(PartnerChangeListener listener);
    void RemovePartnerChangeListener(int handle);
    // Listeners of the whole program, told whichever partners module saw the
    // change: every journal-entry module listens here from its making to its
    // end, so that none keeps a stale partner, whether or not it knows the
    // master data module.
    static int AddProgramPartnerListener(PartnerChangeListener listener);
    static void RemoveProgramPartnerListener(int handle);
    // Tells this module's listeners and the program's, unless the key is
    // blank.
    void NotifyPartnerChanged(int lookupKind, const QString &key);

    // The choice lists of the two members below, installed once at start-up
    // by the window library for every partners module of the program; a
    // module's own member, when set, is used instead.
    struct TChoosers {
        std::function<int(db::DataSet &list, const QString &title, bool allButton, bool okOpens)>
            ChooseRelatedPartner;
        std::function<QString(const QString &title, db::Transaction &transaction, bool contactMode)>
            ChooseReplacingPartner;
    };
    static TChoosers &InstalledChoosers();

    // The partners related to a person (the contact-person set's ISIK_ID, or
    // a partner set's PART_ID) in a choice list titled "Isikuga seotud
    // partnerid": true with the chosen row's PART_ID (OK), or with the
    // person's id and openAll set (the all-button, offered when openAll is
    // given). None of the list's closes: false.
    bool ShowPersonRelatedPartners(db::DataSet &persons, int *partnerId, bool *openAll);
    // The finder's choice list over the related partners: the list, its
    // title, whether it has the all-button ("Ava kõik") and whether OK reads
    // "Ava". Answers ui::mrOk, ui::mrAll or anything else for a close. None:
    // the installed list (InstalledChoosers), and without that nothing can
    // be chosen.
    std::function<int(db::DataSet &list, const QString &title, bool allButton, bool okOpens)>
        ChooseRelatedPartner;

    // Deletes the current partner of the set, or replaces it everywhere by
    // another partner and deletes it, after the user's questions. The work is
    // a unit of its own on the set's database: it commits nothing of what
    // else is pending in the set's transaction, and a failure leaves nothing
    // of it. The set is read again afterwards. Returns the deleted PART_ID,
    // or 0 when nothing was deleted; replacingId gets the replacing partner
    // (0: none). A failed plain delete passes its error on.
    int ReplaceOrDeletePartner(
        db::DataSet &dataSet, db::Transaction &transaction, bool contactMode, int &replacingId);
    // The finder's finance partner list in replacement mode, titled "Vali
    // asendav partner" ("Vali asendav kontaktisik" for contacts): the chosen
    // partner's id as text, empty when nothing was chosen. None: the
    // installed list (InstalledChoosers), and without that no partner can be
    // chosen.
    std::function<QString(const QString &title, db::Transaction &transaction, bool contactMode)>
        ChooseReplacingPartner;
    // Moves every reference of the old partner to the new one and deletes the
    // old one (a new id of 0 only deletes) through the company's replacement
    // procedure, in the transaction: started here when it is not active, and
    // then committed or rolled back here; otherwise left to its owner. True at
    // once when the old id is 0 or the new one; false after an error box when
    // the database refused.
    bool ReplacePartnerInPrograms(int oldPartnerId, int newPartnerId, db::Transaction &transaction);

    // --- the partner's web account ------------------------------------------------------
    // A new web user id for the partner record of the set (WEB_UID, from
    // MAKE_WEB_UID in the set's transaction), its password hash cleared. A
    // record being inserted is posted first, and one without a person type
    // too when it is being edited; one that is only browsed raises "Partneri
    // tüüp määramata". False when the record has no id; nothing is posted
    // after the id is set.
    bool MakePartnerWebUser(db::DataSet &dataSet);
    // The stored form of a web password, which the company's web site checks:
    // the user id, the password and the two salts joined, each character
    // outside 7-bit ASCII taken as "?" (one per UTF-16 unit), hashed with
    // SHA-1 and written as 40 lower-case hexadecimal digits. Without salts
    // given they are read from the installation settings (WebPasswordSalts).
    static QString MakeWebPasswordHash(const QString &userId, const QString &password);
    static QString MakeWebPasswordHash(
        const QString &userId, const QString &password, const QString &salt1, const QString &salt2);
    // The two salts of the installation's settings file; an empty or missing
    // value is the default one.
    static void WebPasswordSalts(QString &salt1, QString &salt2);

    // --- the partner record (quPartner, and quPartnFin where said) --------------------
    // Also the new-record handler of quPartnFin.
    void quPartnerNewRecord(db::DataSet &dataSet);
    // Completion and checks before saving, in this order: the name from the
    // first and last name, the registration number from the personal code,
    // the country from the address, the person type from the legal form; an
    // EAppError stops the post with what was completed so far kept.
    void quPartnerBeforePost(db::DataSet &dataSet);
    // RIIGI_NIMI: the name of RIIGI_KOOD.
    QString quPartnerCalcFields(const db::DataSet &dataSet);
    void quPartnerBeforeOpen(db::DataSet &dataSet);
    void quPartnerAfterOpen(db::DataSet &dataSet);
    void quPartnerAfterClose(db::DataSet &dataSet);
    // A private person's first and last name from the name, and the name
    // from them; the personal code and the registration number follow each
    // other. The target field changes quietly (its change handler detached).
    void quPartnFinNIMIChange(db::Field &field);
    void quPartnFinEESNIMIChange(db::Field &field);
    void quPartnFinREGNRChange(db::Field &field);
    void quPartnFinISIKUKOODChange(db::Field &field);
    // A retail client is a client; no longer a client, no longer retail.
    void quPartnerKLIENTChange(db::Field &field);
    void quPartnerJAEKLIENTChange(db::Field &field);
    // A new group clears the sub-group.
    void quPartnerPART_G_KOODChange(db::Field &field);
    // Bank charges: 1 "Kahasse", 2 "Maksja", 3 "Saaja".
    static QString OnMAKSE_PANGAKULUDFieldGetText(const db::Field &field, bool display);
    static void OnMAKSE_PANGAKULUDFieldSetText(db::Field &field, const QString &text);
    // A country code of an address part: trimmed and upper-cased, refused
    // with "Tundmatu riigi kood '%s'" when the country register lacks it.
    void OnAadrOsaRiigiKoodSetText(db::Field &field, const QString &text);
    // Today, and the current user's agent.
    void quPartnerNotesNewRecord(db::DataSet &dataSet);

    // --- names, registration numbers and the business register (partnernames.cpp) ----
    // A typed name: cleaned, its legal form split off, and for a company of
    // the home country offered to be completed from the business register.
    void quPartnerNIMISetText(db::Field &field, const QString &text);
    // A typed REGNR or KMREGNR: cleaned, warned about when another partner
    // has it, and a company's registration number completed from the
    // business register.
    void quPartnerREGNRSetText(db::Field &field, const QString &text);
    // Stores the name in the name field with its legal form split into
    // PREFIKS and OMVORM, and the person type (unless -1).
    void SetNameWithLegalForm(db::Field &nameField, const QString &name, int personType, bool clearForms);
    // Fills the VAT number, address and remark of the record from the
    // business register by its REGNR; true when the register knew it.
    bool CheckRegNrInBusinessRegister(db::Field &regNrField);

    // --- the finance partner set (partners_fin.cpp) ------------------------------------
    void quPartnFinJAEKLIENTChange(db::Field &field);
    void quPartnFinBeforePost(db::DataSet &dataSet);
    void quPartnFinAfterPost(db::DataSet &dataSet);
    void quPartnFinAfterCancel(db::DataSet &dataSet);
    void quPartnFinAfterOpen(db::DataSet &dataSet);
    void quPartnFinAfterClose(db::DataSet &dataSet);

private:
    // ISIKU_TYYP, or -1 when it is empty or the dataset lacks it.
    static int personTypeOf(const db::DataSet &dataSet);
    // Writes the text (empty clears) with the field's change handler
    // detached, restored also on an error; nothing when the field already
    // holds it.
    static void setQuietly(db::Field *field, const QString &value);
    // The dataset's transaction; the base-data one for a dataset without one.
    db::Transaction &transactionOf(db::DataSet &dataSet);

    void buildPartner();
    void buildPartnFin();
    void buildOthers();
    void bindRecordHandlers(db::DataSet &dataSet);
    // Refuses a required name or country left empty, naming the field by its
    // caption (the data layer would name the column, in English).
    static void checkRequiredFields(db::DataSet &dataSet);
    // The company picked from the business register's answer for a name;
    // false when there was none, it was not picked, or the service failed.
    bool chooseBusinessRegisterCompany(const QString &name, QString &regName, QString &regCode);
    // ALLKONTO_NR of the partner's group-1 link, -1 when it has none.
    int partnerSubAccount(int partnerId, db::Transaction &transaction);
    void addSubAccountLink(
        int subAccount, int partnerId, db::Transaction &transaction, const QString &account);
    QString partnerFullName(int partnerId, db::Transaction &transaction);
    int replacePartner(db::DataSet &dataSet, db::Transaction &transaction, bool contactMode, int partnerId,
        const QString &partnerName, int &replacingId);

    std::map<int, PartnerChangeListener> m_partnerListeners;
    int m_nextListener = 1;
    QString m_partnerSelectPlain; // the default selects, without and with
    QString m_partnerSelectContacts; // the contact count
    QString m_partnFinInsertSql;
};
