#pragma once

// The registers that tell the warehouse program how to read what the web
// shop writes: its order types (which transaction kinds an order becomes),
// its payment methods and its transport methods. Each list shows its whole
// table over the master data module's dataset, on the shared base-data
// transaction, and edits rows through its edit form.

#include "common/shell/editforms.h"
#include "warehouse/mainwin/laduaknad.h"

class QLineEdit;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;

// The base of the three lists: nothing to search by, the table as its
// dataset selects it.
class TfmVeebiPoeRegList : public TfmLaduListBaas
{
    Q_OBJECT
public:
    using TfmLaduListBaas::TfmLaduListBaas;

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    QString GetSettingsSection() override { return QString(); }

protected:
    // The dataset, the caption and the fields the choice returns (no name
    // field: the code alone).
    void setUp(db::DataSet &dataSet, const QString &caption, const char *codeField, const char *nameField);

private:
    QString m_codeField, m_nameField;
};

// "Veebipoe tehinguliigid" (W_ORDER_TYPES).
class TfmVeebiPoeTehinguLiigid : public TfmVeebiPoeRegList
{
    Q_OBJECT
public:
    explicit TfmVeebiPoeTehinguLiigid(QWidget *owner = nullptr);
    TfmVeebiPoeTehinguLiigid(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    void AfterRunQuery() override;
    EditFormClass GetEditFormClass() override;
};

// "Veebipoe makseviisid" (W_PAYMENT_METHODS).
class TfmVeebiPoeMakseViisid : public TfmVeebiPoeRegList
{
    Q_OBJECT
public:
    explicit TfmVeebiPoeMakseViisid(QWidget *owner = nullptr);
    TfmVeebiPoeMakseViisid(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    void AfterRunQuery() override;
    EditFormClass GetEditFormClass() override;
};

// "Transpordiviisid" (W_TRANSPORT_METHODS).
class TfmVeebiPoeTranspordiViisid : public TfmVeebiPoeRegList
{
    Q_OBJECT
public:
    explicit TfmVeebiPoeTranspordiViisid(QWidget *owner = nullptr);
    TfmVeebiPoeTranspordiViisid(
        QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    void AfterRunQuery() override;
    EditFormClass GetEditFormClass() override;
};

// The base of the edit forms: labelled rows of bound edits, finder buttons
// and check boxes that store 1 and 0.
class TfmVeebiPoeRegEdit : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmVeebiPoeRegEdit(QWidget *owner, db::DataSet *dataSet);

protected:
    TDBEdit *addEdit(const QString &caption, const char *field);
    // An edit with the finder's button for the field, and beside it the
    // looked-up name when nameField is given.
    TDBEditBtn *addLookup(const QString &caption, const char *field, const char *nameField = nullptr);
    TDBCheckBox *addCheck(const QString &caption, const char *field);
    // The finder for the field, with what its edit holds.
    void lookup(TDBEditBtn *edit, const char *field);

private:
    class QFormLayout *m_layout = nullptr;
};

// "Veebipoe tehinguliik".
class TfmVeebiPoeTehinguLiik : public TfmVeebiPoeRegEdit
{
    Q_OBJECT
public:
    TfmVeebiPoeTehinguLiik(QWidget *owner, db::DataSet *types);
    TDBEdit *edKood = nullptr;
    TDBCheckBox *cbKasutaVaikimisi = nullptr;
    TDBEditBtn *edTehLiik = nullptr, *edEttemTehLiik = nullptr, *edTehLiikKm = nullptr,
               *edEttemTehLiikKm = nullptr;
    TDBCheckBox *cbTellNrToDokNr = nullptr, *cbTellNrToEttemDokNr = nullptr;
};

// "Veebipoe makseviis".
class TfmVeebiPoeMakseViis : public TfmVeebiPoeRegEdit
{
    Q_OBJECT
public:
    TfmVeebiPoeMakseViis(QWidget *owner, db::DataSet *methods);
    TDBEdit *edKood = nullptr, *edNimi = nullptr;
    TDBCheckBox *cbAktiivne = nullptr;
    TDBEditBtn *edPangakonto = nullptr, *edMakseTingimus = nullptr;
};

// "Transpordiviis".
class TfmVeebiPoeTranspordiViis : public TfmVeebiPoeRegEdit
{
    Q_OBJECT
public:
    TfmVeebiPoeTranspordiViis(QWidget *owner, db::DataSet *methods);
    TDBEdit *edId = nullptr, *edNimi = nullptr;
    TDBCheckBox *cbAktiivne = nullptr;
    TDBEditBtn *edArtikkel = nullptr, *edTarneTingimus = nullptr;
};
