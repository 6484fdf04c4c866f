#pragma once

// "Otsi inventuuriakt": the stock-count acts found by date, warehouse, name,
// state and a contained article, opened in their act window; and the
// warning "Hoiatus" that an article typed into a warehouse document is in a
// stock count, with the open acts that hold it a click away.

#include "common/finders/filtertext.h"
#include "common/shell/listtransbaas.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBLookupComboBox;
class TEditBtn;

namespace db
{
class Query;
class Transaction;
} // namespace db

// The finder over the master data module's act search. One finder serves a
// program run: made on first use, hidden when closed, shown again with its
// filters and results; Instance while it exists.
class TfmOtsiInvAktList : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmOtsiInvAktList(QWidget *owner = nullptr);
    TfmOtsiInvAktList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmOtsiInvAktList() override;

    static inline TfmOtsiInvAktList *Instance = nullptr;

    QLineEdit *edInvNimi = nullptr; // "Inv.nimi:"
    QLineEdit *edKuupaev = nullptr; // "Arvestuskuup:", a filter text of dates
    TDBLookupComboBox *cbLadu = nullptr; // "Ladu:"
    QCheckBox *cbPooleli = nullptr; // "Näita: Pooleli"
    QCheckBox *cbKinnitatud = nullptr; // "Kinnitatud"
    QCheckBox *cbTyhistatud = nullptr; // "Tühistatud"
    TEditBtn *edArtikkel = nullptr; // "Artikkel:", an article code

    // The act of the chosen row; 0 when none was chosen.
    int ChosenActId = 0;
    QString ChosenActName;
    int ChosenActType = 0;

    // --- the list bases
    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    // "&Ava": the chosen act opens and the finder closes; without a row
    // nothing happens.
    void AcceptSelection() override;
    // Closes the finder; the search and its rows stay for the next showing.
    void CancelSelection() override;
    void RegisterSortSettings() override;
    void ClearSearch() override;
    // "INV_OTSING" while the preference "Salvesta inv.akti otsing" is on,
    // else none: nothing is saved.
    QString GetSettingsSection() override;
    void UpdateButtons() override;
    int ShowEditForm() override;

    // The open acts of the warehouse that hold the article, whatever the
    // finder showed before.
    void ShowArticleActs(const QString &artCode, int warehouseId);
    // The article finder for the typed code: the chosen code goes into the
    // edit, its name into the hint.
    void edArtikkelBtnClick();

protected:
    void SetQueryParams(db::Query &query) override;
    void AfterRunQuery() override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void reloadWarehouses();
    QList<TFilterParam> m_params;
};

// "Hoiatus": the article is in a stock count. "Detailid..." shows the open
// acts of the warehouse that hold it. It frees itself when closed.
class TfmArtInventuurisTeade : public QDialog
{
    Q_OBJECT
public:
    TfmArtInventuurisTeade(QWidget *owner, const QString &artName, int warehouseId, const QString &artCode);

    const QString ArtCode;
    const int WarehouseId;

    QLabel *lbTeade = nullptr;
    QPushButton *btOK = nullptr; // "&OK"
    QPushButton *btDetailid = nullptr; // "Detailid..."

    void btDetailidClick();
};

// The kept finder, made over the act-search transaction when there is none
// yet; null without the master data module.
TfmOtsiInvAktList *KeptInvAktFinder(QWidget *owner);

// Installs "Inventuurid → Ava" of the warehouse main window and the warning
// of the warehouse document module; run by the program's start.
void InstallInvAktFinder();
