#pragma once

#include "common/registers/partnerplaces.h"
#include "common/registers/registerdata.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"
#include "common/shell/owncontrols.h"

#include <QString>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace db
{
class DataSet;
class Query;
class Transaction;
} // namespace db

// The small registers that hang off a partner. Each list is a register
// list over a dataset of the master data module that keeps no search
// settings; as a chooser (register flag 0) OK leaves the chosen code and
// name in ResultCode and ResultName.

// "Kontaktisikud": the person register, searched by name or e-mail and by
// personal code; a person is edited in "Isiku andmed".
class TfmKontaktisikudList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmKontaktisikudList(QWidget *owner = nullptr);
    TfmKontaktisikudList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmKontaktisikudList() override;

    QLabel *lblNimi = nullptr;
    QLineEdit *edNimi = nullptr; // "Nimi või e-post:"
    QLabel *lblIsikuKood = nullptr;
    QLineEdit *edIsikuKood = nullptr; // "Isikukood:"
    QPushButton *btSeotudPartnerid = nullptr; // "Seotud partnerid"

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;
    void BuildQuery(QStringList &sqlLines) override;

    void edNimiChange(QObject *sender);
    // The partners the current person is a contact of, to look at.
    void btSeotudPartneridClick();

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();

    db::Query *m_query = nullptr;
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
};

// The places of one given partner, not of the master data module's current
// one: the place set is cut from its master while the list is open.
class TfmPartneriKohadListID : public TfmPartneriKohadList
{
    Q_OBJECT

public:
    TfmPartneriKohadListID(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly,
        int partnerId, const QString &partnerName);
    ~TfmPartneriKohadListID() override;

    int PartnerId = 0;

    void BuildQuery(QStringList &sqlLines) override;
    // A new place belongs to the list's partner.
    void PrepareEditForm(QDialog *form) override;

protected:
    void AfterRunQuery() override;
    void showEvent(QShowEvent *event) override;

private:
    void showPartner();

    QString m_partnerName;
    db::DataSet *m_foundMaster = nullptr;
    std::weak_ptr<const void> m_placesLife;
};

// "Oma firmaga seotud partnerid": the partners related to the own company.
class TfmSeotudPartnList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmSeotudPartnList(QWidget *owner = nullptr);
    TfmSeotudPartnList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmSeotudPartnList() override;

    void StoreSelection() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;
    void BuildQuery(QStringList &sqlLines) override;

private:
    void build();

    db::Query *m_query = nullptr;
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
};

// "Partneri seotus oma firmaga": one related partner.
class TfmSeotudPartnEdit : public TfmDataEditForm
{
    Q_OBJECT

public:
    TfmSeotudPartnEdit(QWidget *owner, db::DataSet *relations);

    TDBEdit *DBEdit1 = nullptr; // PART_ID
    TDBEditBtn *DBEdit2 = nullptr; // PART_NIMI
    TDBEditBtn *DBEdit3 = nullptr; // SEOTUSELIIK_ID
    TDBEdit *DBEdit4 = nullptr; // SEOTUSELIIK_NIMI
    TDBEditBtn *dbedSEOTUD_ALATES = nullptr;
    TDBEditBtn *dbedSEOTUD_KUNI = nullptr;
    TDBEdit *dbedOSALUSE_MAAR = nullptr;
    TDBEdit *dbedTEGEVUSALA = nullptr;

    // The finder's choice of the partner or the relation kind.
    void DBEdit2BtnClick(TDBEditBtn *sender);
    // The calendar on the date.
    void dbedSEOTUD_ALATESBtnClick(TDBEditBtn *sender);
};

// "Partneri soodustuse %": the contract discounts of the master data
// module's current partner.
class TfmPartLepSoodustList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmPartLepSoodustList(QWidget *owner = nullptr);
    TfmPartLepSoodustList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmPartLepSoodustList() override;

    QLabel *lblPartner = nullptr;
    QLabel *lblPartnerNimi = nullptr;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void AfterRunQuery() override;

private:
    void build();

    db::Query *m_query = nullptr;
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
};

// "Partneri soodustuse %": one contract discount; the list posts after OK.
class TfmPartLepSoodustEdit : public TfmSimpleEditBaas
{
    Q_OBJECT

public:
    TfmPartLepSoodustEdit(QWidget *owner, db::DataSet *discounts);

    TDBEdit *dbedLEPING_ID = nullptr;
    TDBEditBtn *dbedLEPING_NIMI = nullptr;
    TDBEdit *dbedKEHTIV_ALATES = nullptr;
    TDBEdit *dbedKEHTIV_KUNI = nullptr;
    TDBEdit *dbedSOODUSTUS = nullptr;

    // The contract chosen through the finder, nothing typed.
    void dbedLEPING_NIMIBtnClick();
};

// "Partnerite grupid", with the sub-groups of the current group behind
// "&Allgrupid".
class TfmPartGrupList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmPartGrupList(QWidget *owner = nullptr);
    TfmPartGrupList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmPartGrupList() override;

    QLabel *lblKood = nullptr;
    QLineEdit *edKood = nullptr;
    QLabel *lblNimi = nullptr;
    QLineEdit *edNimi = nullptr;
    QPushButton *BitBtn1 = nullptr; // "&Allgrupid"

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;
    void BuildQuery(QStringList &sqlLines) override;

    void edKoodChange(QObject *sender);
    void BitBtn1Click();

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();

    db::Query *m_query = nullptr;
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
};

// "Partneri grupp".
class TfmPartGrupEdit : public TfmDataEditForm
{
    Q_OBJECT

public:
    TfmPartGrupEdit(QWidget *owner, db::DataSet *groups);

    TDBEdit *dbedPART_G_KOOD = nullptr;
    TDBEdit *dbedPART_G_NIMI = nullptr;
    QGroupBox *gbTeisesKeeles = nullptr; // "Teises keeles"
    TDBEdit *dbedPART_G_NIMI_2 = nullptr;
};

// "Partnerite alamgrupid": the sub-groups of one group (the group code when
// set, else the group list's current group), or of every group with
// AllGroups, where the group column shows and OK also gives the chosen
// sub-group's group in GroupCode.
class TfmPartAlamGrupList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmPartAlamGrupList(QWidget *owner = nullptr);
    TfmPartAlamGrupList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmPartAlamGrupList() override;

    bool AllGroups = false;
    QString GroupCode;

    QLabel *lblKood = nullptr;
    QLineEdit *edKood = nullptr;
    QLabel *lblNimi = nullptr;
    QLineEdit *edNimi = nullptr;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;
    // A new sub-group gets the group code when one is set.
    void PrepareEditForm(QDialog *form) override;
    void BuildQuery(QStringList &sqlLines) override;
    void AfterRunQuery() override;

    void edKoodChange(QObject *sender);

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();

    db::Query *m_query = nullptr;
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
};

// "Partneri alamgrupp": the group is shown, not edited.
class TfmPartAlamGrupEdit : public TfmDataEditForm
{
    Q_OBJECT

public:
    TfmPartAlamGrupEdit(QWidget *owner, db::DataSet *subGroups);

    TDBEdit *dbedPART_G_KOOD = nullptr;
    TDBEdit *dbedPART_SUB_KOOD = nullptr;
    TDBEdit *dbedPART_SUB_NIMI = nullptr;
    QGroupBox *gbTeisesKeeles = nullptr;
    TDBEdit *dbedPART_SUB_NIMI_2 = nullptr;
};
