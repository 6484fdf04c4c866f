#pragma once

#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QModelIndex;
class QStyleOptionViewItem;
class TDBEdit;
namespace db
{
class DataSet;
class Query;
class Transaction;
} // namespace db

// The contracts (LEPING, the main data module's quLeping): the register
// "Lepingud" and the finder's contract choice, which may be held to one
// partner's contracts. In a company with leasing data (LEPING_ISE) a
// contract's partner, reference and dates are those of its leasing row.
class TfmLepingudList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmLepingudList(QWidget *owner = nullptr);
    // The register (listMode) or the finder's choice over the transaction.
    TfmLepingudList(QWidget *owner, int readOnly, bool listMode, db::Transaction *transaction);

    // The partner whose contracts may be chosen (0: any); after a choice,
    // the chosen contract's partner.
    int PartnerFilter = 0;
    // Set while a partner or a sub-account is being replaced; handed to the
    // warehouse contract editor.
    bool ReplacingPartner = false;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *lbViiteNumber = nullptr;
    QLineEdit *edID = nullptr;
    QLineEdit *edNimi = nullptr;
    QLineEdit *edPartNimi = nullptr;
    QLineEdit *edViiteNumber = nullptr;

    void BuildQuery(QStringList &sqlLines) override;
    // Refuses a contract of another partner than the filter's with "Ei ole
    // sobiv leping"; the list then stays open.
    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;
    void PrepareEditForm(QDialog *form) override;
    int ShowEditForm() override;
    void AfterRunQuery() override;
    // A cancelled leasing contract (STATE 2) is drawn struck out.
    void DBGrid1DrawColumnCell(QStyleOptionViewItem &option, const QModelIndex &index) const;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    static bool leasing();

    // What the select was last built with; the typed texts are bound as its
    // parameters.
    QString m_id;
    QString m_name;
    QString m_partnerName;
    QString m_reference;
    int m_partnerFilter = 0;
    QString m_refreshSql;
    // The edit form made for the current showing.
    QPointer<QDialog> m_preparedForm;
};

// "Leping": the id (shown only) and the name of the contracts list's
// current row. The warehouse contract editor derives from it.
class TfmLepinguAndmed : public TfmDataEditForm
{
    Q_OBJECT

public:
    // Without a dataset: the main data module's quLeping.
    explicit TfmLepinguAndmed(QWidget *owner = nullptr, db::DataSet *dataSet = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    TDBEdit *DBEdit1 = nullptr; // LEPING_ID
    TDBEdit *DBEdit2 = nullptr; // NIMI
};
