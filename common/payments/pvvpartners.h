#pragma once

// The statement partners: the names banks give the other party, each mapped
// to the sub-account it was posted to. Posting learns and confirms them;
// here the user sees and keeps them by hand.

#include "common/registers/registerdata.h"
#include "common/shell/baaskoodnimi.h"
#include "common/shell/listtransbaas.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

class QLabel;
class QLineEdit;
class TDBEdit;

// "Pangaväljavõtte partner": one mapping.
class TfmPvvPartVasteEdit : public TfmBaasKoodNimi
{
    Q_OBJECT
public:
    explicit TfmPvvPartVasteEdit(QWidget *owner = nullptr);

    QLabel *lbAllkontoNr = nullptr;
    QLabel *lbKasutatud = nullptr;
    TDBEdit *dbedALLKONTO_NR = nullptr;
    TDBEdit *dbedKASUTATUD = nullptr;

    // Writes what is still being typed before the list posts.
    void accept() override;
};

// "Pangaväljavõtte partnerid": the mappings, found by sub-account and by a
// part of the statement name as the database compares company names.
class TfmPvvPartVasted : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmPvvPartVasted(QWidget *owner = nullptr);
    TfmPvvPartVasted(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmPvvPartVasted() override;

    QLineEdit *edAllkonto = nullptr;
    QLineEdit *edPartner = nullptr;

    void BuildQuery(QStringList &sqlLines) override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    void StoreSelection() override;
    EditFormClass GetEditFormClass() override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
    QList<QPair<QString, QVariant>> m_params;
};

namespace payments
{

// "Pangaväljavõtte partnerid" of the main menu: the list over the main data
// module's base-data transaction, editable unless the company is read-only
// for the user, searched at once, modal and freed when closed.
void ShowPvvPartVasted(QWidget *owner);

} // namespace payments
