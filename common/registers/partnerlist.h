#pragma once

#include "common/registers/registerdata.h"
#include "common/shell/listtransbaas.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBLookupComboBox;
class TdmTolvarMainData;
namespace db
{
class DataSet;
class Query;
class Transaction;
} // namespace db

// "Partnerid": the partner register of every program, over the master data
// module's partner set. In register mode (the main menu) it edits partners;
// in choice mode (the finder, over the caller's transaction) OK returns the
// chosen partner: ResultCode its PART_ID, ResultName its full name and
// ChosenPersonType its person type.
//
// A partner always has its sub-account in the partners' group 1: a new one
// gets it (made with the partner's name, or chosen by the user), a changed
// one without one gets it too, and its sub-account follows its name. A new
// partner, its sub-account, the link and its reference are one unit of work:
// they are committed together, or nothing of them stays.
class TfmPartneridList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmPartneridList(QWidget *owner = nullptr);
    TfmPartneridList(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);
    ~TfmPartneridList() override;

    // Set by the opener before adding: the account of a new partner's
    // sub-account (empty: the partners' account with the most sub-accounts),
    // and whether a partner without a sub-account gets one by choice.
    QString PartnerAccountNr;
    bool InteractiveSubAccount = false;
    // ISIKU_TYYP of the chosen partner, as text.
    QString ChosenPersonType;

    // Search controls.
    QLabel *lbKood = nullptr;
    QLineEdit *edKood = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edNimi = nullptr;
    QLabel *lbAadress = nullptr;
    QLineEdit *edAadress = nullptr;
    QLabel *lbIsikuNimi = nullptr;
    QLineEdit *edIsikuNimi = nullptr;
    QLabel *lbAgent = nullptr;
    TDBLookupComboBox *dblcbAgent = nullptr;
    QCheckBox *cbKlient = nullptr;
    QCheckBox *cbHankija = nullptr;
    QLabel *lbRegKmRegNr = nullptr;
    QLineEdit *edRegKmRegNr = nullptr;

    // Buttons of the partner's other registers.
    QPushButton *btTegevuskohad = nullptr;
    QPushButton *btPartneriKontaktid = nullptr;
    QPushButton *btPangaKontod = nullptr;
    QPushButton *btMarkused = nullptr;
    QPushButton *btAllkonto = nullptr;
    QPushButton *btOseKorr = nullptr;
    QPushButton *btSeotudPartnerid = nullptr;
    // "Erihinnad" where the special prices are installed; "iD", beside the
    // registry-code field, while a card terminal is present (without it the
    // field takes the button's place).
    QPushButton *btEriHinnad = nullptr;
    QPushButton *btID = nullptr;

    // The partner set the grid shows, and the direct debits of its partner.
    db::Query &dsPartner;
    db::DataSet &dsPartnOtseKorr;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    void SortByField(const QString &fieldName) override;
    bool ResearchOnSort() override;
    bool FillExport(TBaasTxtExport &exporter) override;
    int EditRecord() override;
    void AddRecord() override;
    void DeleteRecord() override;
    // The partner card (through the register links); the card stands on the
    // row to add or change.
    int ShowEditForm() override;
    // A new partner takes the typed name, else typed digits of the
    // registration number.
    void PrepareEditForm(QDialog *form) override;
    void BuildQuery(QStringList &sqlLines) override;
    void UpdateButtons() override;
    // The buttons the company and the program offer: "Otsekorrald." where
    // direct debits are allowed; in the payroll build of the partner forms
    // "Erihinnad" always and "iD" never, else each where its window is
    // installed. Run when the list is built and with its buttons.
    void AdjustControls();
    void AfterRunQuery() override;

    void btTegevuskohadClick();
    void btPartneriKontaktidClick();
    void btPangaKontodClick();
    void btMarkusedClick();
    void btAllkontoClick();
    void btOseKorrClick();
    void btSeotudPartneridClick();
    void btEriHinnadClick();
    // The personal code of an ID card read on the terminal into the
    // registry-code field; a failed or cancelled reading leaves it.
    void btIDClick();

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    TdmTolvarMainData &mainData() const;
    int currentPartnerId() const;
    QString currentText(const char *field) const;
    // The account of a new sub-account: PartnerAccountNr, else the default
    // partner account (empty, after a box, when the chart has none).
    QString partnerAccount(db::Transaction &transaction) const;
    // Links the partner to a sub-account of the account: one the user
    // chooses when asked for, else a new one named after the partner.
    // Returns its number; a sub-account that could not be made raises.
    int giveSubAccount(
        int partnerId, const QString &name, const QString &account, db::Transaction &transaction);
    bool interactiveSubAccount() const;
    // The partner's reference of its reference number on the sub-account;
    // false when it could not be made (the reason was shown).
    bool makeReference(
        const QString &reference, int subAccount, int partnerId, db::Transaction &transaction) const;
    void applyGridColumns();
    void updateDirectDebitButton();
    void updateRelatedButton();
    void rerunWithCode(const QString &code);

    // The typed searches as the last BuildQuery read them.
    struct Search {
        QString name, address, person, code, regNr;
        int personId = -1; // the person field read as a partner id
        int codeId = -1; // the code field read as a partner id
        QVariant agent;
    } m_search;

    registers::TSharedDataSetBinding m_binding;
    int m_partnerObserver = 0;
    int m_debitsObserver = 0;
};
