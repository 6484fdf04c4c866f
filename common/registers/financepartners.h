#pragma once

#include "common/registers/registerdata.h"
#include "common/shell/listtransbaas.h"

#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TdmTolvarMainData;
namespace db
{
class Query;
class Transaction;
struct UpdateSql;
} // namespace db

// "Partnerid": the finance program's partners seen through their
// sub-accounts of the partners' group 1. In sub-account mode (the default)
// each row is a partner with its sub-account, and the group's sub-accounts
// without a partner are listed too; in partner mode rows are partners keyed
// by their id and code; contact-person mode lists only persons. A partner
// gets its sub-account when it is added or chosen, and the sub-account keeps
// the partner's name. After OK: ResultCode the PART_ID (empty for a
// sub-account without a partner), ResultName the full name and
// SelectedSubAccount the row's sub-account.
//
// A new partner and its sub-account, link and reference are one unit of
// work: nothing of it is committed unless all of it is. The list never reads
// the partners' web passwords: a row shows only whether one is set, and the
// stored hash changes only when the partner's web account is changed.
class TfmPartnListFin : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmPartnListFin(QWidget *owner = nullptr);
    // The register-list constructor; a dataset given (the partner lookup set
    // of a chooser that runs while the list stands on a row of its own)
    // replaces the master data module's finance partner set.
    TfmPartnListFin(QWidget *owner, db::Transaction *transaction, int readOnly, db::Query *dataSet = nullptr);
    ~TfmPartnListFin() override;

    bool PartnerMode = false;
    bool ContactPersonMode = false;
    // The account of new partner sub-accounts; empty: the account of group 1
    // with the most sub-accounts.
    QString PartnerAccount;
    int SelectedSubAccount = 0;
    // The column last sorted by, as its position in the select (0: none).
    int SortPosition = 0;

    void SetSearchMode(bool partnerMode);
    void SetContactPersonMode(bool on);
    // A chooser's search text: digits search the code field, anything else
    // the name.
    void SetSearchText(const QString &text);

    // Search controls.
    QLabel *lblOtsiKood = nullptr;
    QLineEdit *edKood = nullptr;
    QLabel *lblOtsiNimi = nullptr;
    QLineEdit *edNimi = nullptr;
    QLabel *lblOtsiAadress = nullptr;
    QLineEdit *edAadress = nullptr;
    QLabel *lblOtsiPangaKontoNr = nullptr;
    QLineEdit *edPangaKontoNr = nullptr;
    QLabel *lbOtsiRegKmRegNr = nullptr;
    QLineEdit *edRegKmRegNr = nullptr;
    QPushButton *btSeotudPartnerid = nullptr;

    db::Query &dsPartnFin;

    // Adds a sub-account with the next free number under the account,
    // named after the current row, and links the row's partner to it: the
    // new number. Nothing is committed.
    int CreatePartnerSubAccount(const QString &account);

    void StoreSelection() override;
    void AcceptSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    void SortByField(const QString &fieldName) override;
    bool ResearchOnSort() override;
    bool FillExport(TBaasTxtExport &exporter) override;
    int EditRecord() override;
    void AddRecord() override;
    void DeleteRecord() override;
    EditFormClass GetEditFormClass() override;
    void PrepareEditForm(QDialog *form) override;
    void BuildQuery(QStringList &sqlLines) override;

    void edKoodChange();
    void edNimiChange();
    void btSeotudPartneridClick();

protected:
    void SetQueryParams(db::Query &query) override;
    void AfterRunQuery() override;

private:
    void build();
    TdmTolvarMainData &mainData() const;
    QString partnerAccount(db::Transaction &transaction) const;
    int currentPartnerId() const;
    int currentSubAccount() const;
    QString currentText(const char *field) const;
    bool registerReference(const QString &reference, int subAccount, int partnerId, db::Transaction &t);
    void deleteSubAccount();

    // The typed searches as the last BuildQuery read them.
    struct Search {
        QString code, name, address, bankAccount, regNr;
        int codeId = -1; // partner mode: the code read as a partner id
        bool subAccounts = false; // the partner-less sub-accounts are in the select
    } m_search;

    registers::TSharedDataSetBinding m_binding;
    std::weak_ptr<const void> m_dataSetLife;
    std::unique_ptr<db::UpdateSql> m_savedUpdate;
    int m_observer = 0;
};
