#pragma once

#include "common/registers/partnerplaces.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The contact persons of a partner (its links to persons, each with the
// person's role, place, rights and contacts at the partner): of the current
// partner of the master data module, or of a fixed partner, where the list
// chooses a person. Where contact persons are partners themselves the opener
// may show "Ava", which closes the list with Yes to have the chosen person
// shown as a partner.
class TfmPartneriKontaktidList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmPartneriKontaktidList(QWidget *owner = nullptr);
    TfmPartneriKontaktidList(
        QWidget *owner, int fixedPartnerId, int readOnly, bool registerMode, db::Transaction *transaction);
    ~TfmPartneriKontaktidList() override;

    // 0: the current partner of the master data module.
    int FixedPartnerId = 0;

    QLabel *lblPartner = nullptr; // "Partner:"
    QLabel *lblPartnerNimi = nullptr;
    QLabel *lblNimi = nullptr;
    QLineEdit *edNimi = nullptr; // "Nimi või amet:"
    QPushButton *btAvaIsikPartnerina = nullptr; // "Ava", hidden unless the opener shows it

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    void AddRecord() override;
    EditFormClass GetEditFormClass() override;
    void BuildQuery(QStringList &sqlLines) override;

    void btAvaIsikPartnerinaClick();
    // The partner's name on the label: the master's, or a fixed partner's
    // as the finder reads it.
    void ShowPartnerName();

protected:
    void SetQueryParams(db::Query &query) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void updateOpenButton();

    db::Query *m_query = nullptr;
    std::weak_ptr<const void> m_queryLife;
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
    db::DataSet *m_foundMaster = nullptr; // the contact set's master before the list
    bool m_masterChanged = false;
    int m_observer = 0;
};

// One contact of a partner over the contact set.
class TfmPartneriKontaktisik : public TfmDataEditForm
{
    Q_OBJECT

public:
    TfmPartneriKontaktisik(QWidget *owner, db::DataSet *contacts);

    TDBEditBtn *dbedISIK_NIMI = nullptr;
    TDBEdit *dbedAMET = nullptr;
    TDBMemo *dbmKOMMENT = nullptr;
    TDBEditBtn *dbedPART_KOHT_NIMI = nullptr;
    TDBCheckBox *cbON_ESINDUSOIGUS = nullptr;
    TDBCheckBox *cbON_TELL_OIGUS = nullptr;
    TDBEdit *dbedTEL = nullptr;
    TDBEdit *dbedTEL2 = nullptr;
    TDBEdit *dbedE_POST = nullptr;
    TDBEdit *dbedTEL_ISIK = nullptr;
    TDBEdit *dbedTEL2_ISIK = nullptr;
    TDBEdit *dbedE_POST_ISIK = nullptr;

    // The finder's lookup of the field (the person or the partner's place)
    // with the choice list.
    void LookupBtnClick(const QString &fieldName);
};
