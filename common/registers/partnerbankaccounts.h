#pragma once

#include "common/registers/partnerplaces.h"

#include <QStyledItemDelegate>

class QLabel;
class QTableView;

// Draws every cell of an inactive account struck through.
class TPangaKontodDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// The bank accounts of a partner with the partner's two foreign-payment
// settings above them: of the current partner of the master data module
// (the caller binds the account set to its partner set), or of a fixed
// partner, where the list chooses the account to pay to and an inactive
// account cannot be chosen. Active accounts come first, the main one first
// among them.
class TfmPartneriPangaKontod : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmPartneriPangaKontod(QWidget *owner = nullptr);
    TfmPartneriPangaKontod(
        QWidget *owner, int fixedPartnerId, int readOnly, bool registerMode, db::Transaction *transaction);
    ~TfmPartneriPangaKontod() override;

    // 0: the partner of the account set's master.
    int FixedPartnerId = 0;

    QLabel *lblPartner = nullptr; // "Partner:"
    QLabel *lblPartnerNimi = nullptr;
    QLabel *lblMaksebilansiKood = nullptr;
    TDBEdit *dbedMAKSEBILANSI_KOOD = nullptr;
    QLabel *lblMaksePangakulud = nullptr;
    TDBWordBox *dbcbMAKSE_PANGAKULUD = nullptr;

    void StoreSelection() override;
    // An inactive account of a fixed partner is not chosen: the list stays.
    void AcceptSelection() override;
    void RegisterSortSettings() override;
    void CancelSelection() override;
    void AddRecord() override;
    EditFormClass GetEditFormClass() override;
    void PrepareEditForm(QDialog *form) override;
    void BuildQuery(QStringList &sqlLines) override;
    void UpdateButtons() override;

    // The partner's name on the label: a fixed partner's as the finder reads
    // it, else the master's.
    void ShowPartnerName();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    // The account set's partner set, while it has one.
    db::DataSet *partnerSet() const;
    void bindForeignPayment();

    db::Query *m_query = nullptr;
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
};

// One bank account of a partner, over the list's account set.
class TfmPartneriPangaKonto : public TfmSimpleEditBaas
{
    Q_OBJECT

public:
    explicit TfmPartneriPangaKonto(QWidget *owner = nullptr);

    TDBEditBtn *dbedPK_LIIK_NIMI = nullptr;
    TDBEdit *dbedPKONTO_NR = nullptr;
    TDBEdit *dbedIBAN = nullptr;
    TDBEditBtn *dbedPANGA_NIMI = nullptr;
    TDBEdit *dbedPKONTO_NR_IMP = nullptr;
    TDBEdit *dbedPKONTO_OMANIK_ERI = nullptr;
    TDBCheckBox *cbPOHIKONTO = nullptr;
    TDBCheckBox *cbPKONTO_AKTIIVNE = nullptr;

    // Binds the controls to the account set.
    void SetDataSet(db::DataSet *accounts);

    // The finder's bank lookup with the choice list.
    void dbedPANGA_NIMIBtnClick();
    // The kind from the common list of kinds, which only an administrator
    // may change.
    void dbedPK_LIIK_NIMIBtnClick();
};
