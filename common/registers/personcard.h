#pragma once

#include "common/masterdata/lbaasdata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QString>
#include <functional>

class TdmIsikuKaardid;
class TdmTolvarMainData;

namespace db
{
class Field;
class DataSet;
} // namespace db

// One employee card opened at one version: the card row, the lists bound
// to the version (positions, education, dependants, contract suspensions,
// fees paid, contracts, assets) and the lists of the person that every
// version shares (sub-account link, tax-free income, incapacity pension,
// base vacation, income-tax rates, classifiers, pay packages, bank
// accounts, opening balances). A change is a new version made, saved,
// cancelled, deleted or restored by the company database's procedures;
// the module only opens the versions they name. Rows can be changed only
// while the card is in state 3 (a version being changed) or 5 (a new
// card).
//
// The card editor makes one module per open card over the card list module,
// whose code lists give the names of the card's codes, sets CardId and
// CardVersion, calls Open (Open(true) and New for a new card) and binds its
// controls to the datasets. Everything runs in the module's own
// transaction trIsikuKaart (read committed, no wait): the procedures
// commit it retaining, Cancel rolls it back retaining.
class TdmIsikuKaart : public TdmLBaasData
{
    Q_OBJECT
public:
    // The card list module outlives the card: its code lists are the lookup
    // datasets of the card's names.
    explicit TdmIsikuKaart(TdmIsikuKaardid &lists, QObject *owner = nullptr);
    ~TdmIsikuKaart() override;

    TdmIsikuKaardid &Lists;
    TdmTolvarMainData *const Main;

    // The card and version Open reads; -1 none. They follow every version
    // the module posts, makes or reopens.
    int CardId = -1;
    int CardVersion = -1;
    // 1 the data changed or were supplemented, 2 an error is corrected;
    // passed to the change and save procedures.
    int ChangeReason = 1;

    // Asks why the card is changed (the change-reason dialog, which the
    // editor installs): true on OK with the reason written. None installed:
    // the current ChangeReason stands.
    std::function<bool(int &reason)> AskChangeReason;

    // --- the transaction and datasets --------------------------------------------
    db::Transaction trIsikuKaart;

    // The card row (ISIKU_KAARDID by I_K_ID and VERSIOON); the names of its
    // education level, document kind and termination ground
    // (HARID_TASE_NIMI, ISIK_DOK_NIMI, TL_LOPET_LIIK_NIMI) are lookup fields
    // over the card list module's code lists.
    db::Query quIsikuKaart;

    // The version's lists, by I_K_ID, VERSIOON and STATE of the card row.
    // The names marked "looked up" are lookup fields over the card list
    // module's code lists, which are in the other database.
    db::Query quAmetid; // ISIKU_K_AMETID; the position's AMET_KOOD, AMET_NIMI looked up by AMET_ID
    db::Query quHaridusTee; // ISIKU_HARIDUS
    db::Query quYlalPeetavad; // ISIKU_YLAPEETAVAD
    db::Query quTLPeatamised; // ISIKU_TL_PEATUM; TL_PEAT_LIIK_NIMI looked up
    db::Query quMakstudTasud; // ISIKU_TOOTASUD; T_TASU_LIIK_NIMI looked up
    db::Query quLepingud; // ISIKU_LEPINGUD
    db::Query quVarad; // ISIKU_VARAD

    // The person's lists, by I_K_ID of the card row.
    db::Query quIsikuAllkVast; // ISIKU_AK_SEOS
    db::Query quMvTuluArvest; // ISIKU_MV_TULU
    db::Query quTooVoimetPens; // ISIK_TOOVOIMETUS_PENS
    db::Query quIsikuPohiPuhkus; // ISIKU_POHIPUHKUS
    db::Query quIsikuTmMaarad; // ISIKU_TM_MAARAD (companies regulated abroad)
    db::Query quIsikuKlass; // ISIKU_K_KLASS with I_K_KLASS_NIMI
    db::Query quIPalgaPaketid; // ISIKU_PALGAPAKETT with PALGA_PAKETID_NIMI
    db::Query quIsikuPangaKonto; // ISIKU_PANGAKONTO with the bank's PANGA_NIMI, RIIGI_KOOD
    db::Query quIsikuAlgSaldod; // ISIKU_ALGSALDOD

    db::SqlStatement sqlUusIsikutePohi; // the next person key
    db::SqlStatement sqlOtsiAkIsikKonto; // the persons' account (group 7)
    db::StoredProc spEditIsikuKaart;
    db::StoredProc spPostIsikuKaart;
    db::StoredProc spCancelIsikuKaart;
    db::StoredProc spKustutaIsikuKaart;

    // --- the versioned card's operations -------------------------------------------
    db::DataSet *GetMainDataSet() override;
    // Opens CardId at CardVersion with the version's lists and the person's
    // sub-account link, tax-free income, incapacity pension, base vacation
    // and (abroad) income-tax rates; empty forgets the card first.
    // The payroll program's card opens its bank accounts, pay packages,
    // opening balances and classifiers as well.
    bool Open(bool empty, const QVariant &reserved = QVariant()) override;
    // Asks the reason and makes a new version of the valid card, which it
    // opens: true when one was made.
    bool BeginChange() override;
    // Checks the posted card and saves the version: true when saved. A
    // failed check shows its message titled "Isikukaart" and changes
    // nothing. The payroll program's card also needs one pay account valid
    // after today while the employee is paid to a bank and still employed,
    // and an opening balance not dated before the employment.
    bool Save() override;
    // Drops what was not saved and the version being changed: true when a
    // version to show again was named and opened.
    bool Cancel() override;
    // Deletes the valid card, or restores the deleted one: true when the
    // database did it.
    bool Delete(bool restore) override;

    // Links the person to a sub-account of the persons' account, chosen by
    // the user; a sub-account that another live card holds only offers to
    // open that card.
    void LinkAllkonto();

    // --- rules of the rows (bound to the datasets by the constructor) ---------------
    void quIsikuKaartBeforeEdit(db::DataSet &dataSet);
    void quIsikuKaartBeforePost(db::DataSet &dataSet);
    void quIsikuKaartAfterPost(db::DataSet &dataSet);
    void quIsikuKaartNewRecord(db::DataSet &dataSet);
    // Before a list row is added, changed or deleted: a card row being
    // edited is posted first, then the card's state must allow changes.
    void PostMasterBeforeDetailChange(db::DataSet &dataSet);
    void OnDateFieldSetText(db::Field &field, const QString &text);
    void OnNumericFieldSetText(db::Field &field, const QString &text);
    // A typed code or name of a register, resolved by the finder; empty
    // clears the field with the key and names that go with it (a looked-up
    // name follows its key).
    void OnSetInputTextCheck(db::Field &field, const QString &text);
    static QString quIsikuKaartSTATEGetText(const db::Field &field, bool display);
    static QString quIsikuKaartMUUDAT_POHJUSGetText(const db::Field &field, bool display);
    static QString quAmetidAMET_IDGetText(const db::Field &field, bool display);
    void quAmetidAMET_IDSetText(db::Field &field, const QString &text);
    // A period may not end before it starts (days compared).
    static void quMvTuluArvestBeforePost(db::DataSet &dataSet);
    static QString quMvTuluArvestMAX_MV_TULUGetText(const db::Field &field, bool display);
    static void quIsikuPangaKontoNewRecord(db::DataSet &dataSet);
    void quIsikuPangaKontoBeforePost(db::DataSet &dataSet);
    void quIsikuPangaKontoI_PK_PKONTO_NRSetText(db::Field &field, const QString &text);
    void quIsikuPangaKontoI_PK_IBANSetText(db::Field &field, const QString &text);
    void quIsikuPohiPuhkusNewRecord(db::DataSet &dataSet);
    static void quIsikuTmMaaradNewRecord(db::DataSet &dataSet);
    // Opening balances: a new row's currency is today's base currency, a
    // row without one takes the base currency of its date, and an amount
    // without a currency is refused (the row stays in edit).
    void quIsikuAlgSaldodNewRecord(db::DataSet &dataSet);
    void quIsikuAlgSaldodALGSALDO_KUUPChange(db::Field &field);
    static void quIsikuAlgSaldodBeforePost(db::DataSet &dataSet);
    static QString quIsikuTmMaaradTM_PIIR_PER_LIIKGetText(const db::Field &field, bool display);

    // The first column of the select for the code (its :KOOD), trimmed, in
    // the module's transaction; empty when there is no row.
    QString lookupName(const QString &sql, const QVariant &code);

private:
    // Raises db::Abort after "Dokument ei ole muutmise seisus!" unless the
    // card is in state 3 or 5.
    void checkEditable();
    // The payroll program's save rules; empty when they hold.
    QString payrollSaveError();
    int cardKey() const;
    int cardVersion() const;
    // Reads the card row again by its key and version, which a new card has
    // only since it was posted.
    void refreshCard();
    void reopen(db::Query &query);
    void bindCard();
    void bindVersionLists();
    void bindPersonLists();
};

namespace registers
{
// The payroll program's build of the employee card (its card lists, save
// rules and pages); off in every other program.
void SetPayrollPersonCards(bool on);
bool PayrollPersonCards();
} // namespace registers
