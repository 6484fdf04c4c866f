#pragma once

// The company's own warehouses: the register list and its edit form, over
// the master data module's warehouse dataset
// (dmLaduMainData->Warehouses->quOmaLaod).

#include "common/shell/editforms.h"
#include "warehouse/mainwin/laduaknad.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TDBMemo;
class TDBRadioGroup;

// "Oma laod": own warehouses first, consignment warehouses (held at a
// partner's place) after them, each by name; searched by a part of the
// name in any letter case. The chosen key is the trimmed OMA_LADU_ID, the
// name NIMI.
class TfmOmaLaodList : public TfmLaduListBaas
{
    Q_OBJECT
public:
    explicit TfmOmaLaodList(QWidget *owner = nullptr);
    TfmOmaLaodList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QLabel *Label1 = nullptr;
    QLineEdit *edNimi = nullptr; // "Otsitav nimi:"

    void BuildQuery(QStringList &sqlLines) override;
    void AfterRunQuery() override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    EditFormClass GetEditFormClass() override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    QString m_name;
};

// "Oma lao andmed": one warehouse. The country, sales-tax kind,
// consignment partner and partner place are looked up by their buttons.
// The web-shop box shows only while the company's web shop is switched on.
class TfmOmaLadu : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmOmaLadu(QWidget *owner, db::DataSet *warehouses);

    TDBEdit *edId, *edNimi, *edAadr, *edPostAadr, *edJuhtNimi, *edJuhtPere, *edRaamvNimi, *edRaamvPere,
        *edTel, *edTel2, *edFax, *edEPost, *edKmRegNr, *edKmRegKuup, *edKmRegKustutKuup;
    TDBEditBtn *edRiigiKood, *edMmNimi, *edRealisPartNimi, *edRealisPartKohtNimi;
    TDBMemo *meKomment;
    TDBRadioGroup *rgSoetus, *rgTollitsoon;
    TDBCheckBox *cbTulevikuOstud, *cbVeebipood;

    // The finder's lookup of the field with the edit's text, the list open.
    void LookupButton(TDBEditBtn *edit, const char *field);
};
