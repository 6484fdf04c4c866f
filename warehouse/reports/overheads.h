#pragma once

// "Müügiarvete koond (üldkulud)": per sales agent, the documents that expect
// a receipt from the customer, their totals without and with VAT and their
// overheads in a presentation currency. Goods leaving an own warehouse count
// positive, goods coming back into one negative.

#include "common/shell/lihtarubaas.h"
#include "platform/rtl/datetime.h"

#include <QDialog>

#include <memory>

class QPushButton;
class TDBLookupComboBox;
class TEditBtn;
class TSaveCompList;
class TLaduFrame;

class TfmYldKuludAruParams : public QDialog
{
    Q_OBJECT
public:
    explicit TfmYldKuludAruParams(QWidget *owner = nullptr);
    ~TfmYldKuludAruParams() override;

    TEditBtn *edKuupaev = nullptr;
    TEditBtn *edKuupaevKuni = nullptr;
    TEditBtn *edOmaLadu = nullptr; // finder kind 8; the found name in its hint
    TDBLookupComboBox *cbEsitusValuuta = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    std::unique_ptr<TSaveCompList> SaveCompList;

    rtl::TDateTime PerAlgus = 0;
    rtl::TDateTime PerLopp = 0;
    int OmaLaduId = 0;
    QString OmaLaduNimi;

    // The dates and the warehouse into the values; a date or warehouse that
    // does not convert, or an end before the start, is shown and false
    // returned. The edits keep their text as typed.
    bool CheckParams();
    QString GetEsitusValuuta() const;
    QString GetParamsSection() const;
    void btOkClick();
};

class TfmYldKuludAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    explicit TfmYldKuludAru(QWidget *owner = nullptr);

    rtl::TDateTime FPerAlgus = 0;
    rtl::TDateTime FPerLopp = 0;
    int FOmaLaduId = 0; // 0 or less: all warehouses
    QString FOmaLaduNimi;
    QString FEsitusVal;

    void BuildSql(QStringList &sql) override;
    void SetParams() override;
};

namespace warehouse
{

// The dialog, then the report in the main window's area; nullptr when the
// dialog is cancelled.
TfmYldKuludAru *ShowYldKuludAru(TLaduFrame &main);

} // namespace warehouse
