#pragma once

#include "common/registers/registerdata.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"
#include "common/shell/owncontrols.h"

#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class QLineEdit;
class QTableView;
class TDBLookupComboBox;
namespace db
{
class DataSet;
class Field;
class Query;
class Transaction;
} // namespace db

namespace registers
{
// The "Partner:" caption and the partner's name after it, first in the
// search area of a partner's detail list.
void AddPartnerCaption(QWidget *area, QLabel *&caption, QLabel *&name);
// The name on the current row of the partner set; empty without a row.
QString PartnerNameOnRow(const db::DataSet *partners);
} // namespace registers

// --- the places of a partner -------------------------------------------------------

// The places of business of the current partner of the master data module
// (its place set, a detail of the partner set), searched by name or address;
// a place is added, changed and deleted here, and deleting one can move
// everything that refers to it to another place of the partner first.
class TfmPartneriKohadList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmPartneriKohadList(QWidget *owner = nullptr);
    TfmPartneriKohadList(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);
    ~TfmPartneriKohadList() override;

    QLabel *lblPartner = nullptr; // "Partner:"
    QLabel *lblPartnerNimi = nullptr; // the partner's name
    QLabel *lblNimi = nullptr;
    QLineEdit *edNimi = nullptr; // "Nimi või aadress:"

    // The select list and source of the place query, and the search with the
    // order; a list keyed otherwise puts its own condition between them.
    void AppendPlaceSelect(QStringList &sqlLines);
    void AppendPlaceFilter(QStringList &sqlLines);

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;
    // The base's edit; a saved change is told to the journal-entry modules.
    int EditRecord() override;
    // Asks for a replacing place first; see the source.
    void DeleteRecord() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void SetQueryParams(db::Query &query) override;
    void AfterRunQuery() override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void showPartnerName();

    db::Query *m_query = nullptr;
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
};

// The edit form of one place over the place set.
class TfmPartneriKoht : public TfmDataEditForm
{
    Q_OBJECT

public:
    TfmPartneriKoht(QWidget *owner, db::DataSet *places);

    TDBEdit *dbedNIMI = nullptr;
    TDBEditBtn *dbedAADR = nullptr;
    TDBEditBtn *dbedPOSTAADR = nullptr;
    TDBMemo *dbmKOMMENT = nullptr;
    TDBLookupComboBox *dblcAGENT = nullptr;
    TDBEdit *dbedKMREGNR = nullptr;
    TDBEditBtn *dbedRIIGI_KOOD = nullptr;
    TDBEdit *dbedRIIGI_NIMI = nullptr;
    TDBEdit *dbedKMREG_KUUP = nullptr;
    TDBEdit *dbedKMREG_KUSTUT_KUUP = nullptr;
    TDBEdit *dbedTEL = nullptr;
    TDBEdit *dbedTEL2 = nullptr;
    TDBEdit *dbedE_POST = nullptr;
    TDBEdit *dbedFAX = nullptr;
    TDBEdit *dbedJUHT_NIMI = nullptr;
    TDBEdit *dbedJUHT_PERE = nullptr;
    TDBEdit *dbedRAAMV_NIMI = nullptr;
    TDBEdit *dbedRAAMV_PERE = nullptr;
    TDBRadioGroup *rgTOLLITSOONIS = nullptr;

    // The finder's lookup of the country, with the choice list.
    void dbedRIIGI_KOODBtnClick();
    // The address parser on the clicked address field.
    void AddressBtnClick(TDBEditBtn *edit);

    void CancelData() override;
};
