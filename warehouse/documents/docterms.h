#pragma once

// The small registers that documents refer to: payment terms (MAKSE_T),
// delivery terms (TARNE_T) and extra-cost kinds (LISAKULULIIK), each a list
// over one dataset of the master data module with a modal card bound to the
// same dataset.

#include "common/shell/editforms.h"
#include "warehouse/mainwin/laduaknad.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QLabel;
class QLineEdit;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TDBLookupComboBox;
class TDBRadioGroup;

// "Maksetingimused": filtered by a part of the name, by the payment days in
// the filter translator's forms ("10..30;45") and by the payment way; in the
// order of the days. The chosen code is the trimmed MAKSE_T_ID, the name the
// trimmed NIMI.
class TfmMakseTingimusedList : public TfmLaduListBaas
{
    Q_OBJECT
public:
    explicit TfmMakseTingimusedList(QWidget *owner = nullptr);
    TfmMakseTingimusedList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *edNimi = nullptr; // "Nimi:"
    QLineEdit *edMakseAeg = nullptr; // "Makseaeg:"
    QComboBox *cbMakseViis = nullptr; // "Makseviis:", first item empty

    void BuildQuery(QStringList &sqlLines) override;
    // A payment time the translator refuses is said before the shown rows
    // are given up, so that they stay.
    void RunQuery(bool raiseErrors) override;
    void AfterRunQuery() override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;

    // Any filter control changed: the shown rows no longer answer it.
    void edNimiChange();

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    QString m_name;
    struct Param {
        QString name;
        QVariant value;
    };
    QList<Param> m_params;
};

// "Tarnetingimused": every delivery term with its transport-cost article, in
// the database's order. The chosen code is the trimmed TARNE_T_ID, the name
// NIMI.
class TfnTarneTingimusedList : public TfmLaduListBaas
{
    Q_OBJECT
public:
    explicit TfnTarneTingimusedList(QWidget *owner = nullptr);
    TfnTarneTingimusedList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    void BuildQuery(QStringList &sqlLines) override;
    void AfterRunQuery() override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;

private:
    void build();
};

// "Lisakulude liigid": every extra-cost kind with its VAT rate's text, in the
// database's order. The chosen code is the trimmed LKL_ID.
class TfmLisaKuludList : public TfmLaduListBaas
{
    Q_OBJECT
public:
    explicit TfmLisaKuludList(QWidget *owner = nullptr);
    TfmLisaKuludList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    void BuildQuery(QStringList &sqlLines) override;
    void AfterRunQuery() override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;

private:
    void build();
};

// "Maksetingimus": one payment term; the bank is looked up by its button.
class TfmMakseTingimus : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmMakseTingimus(QWidget *owner, db::DataSet *terms);

    TDBEdit *edNimi, *edAeg, *edViivis, *edAleEtte, *edEttemaks, *edTryki, *edTryki2, *edPangaNimi;
    TDBEditBtn *edPankId;
    TDBCheckBox *cbVaikimisi;
    TDBRadioGroup *rgMakseViis;
};

// "Tarnetingimus": one delivery term; the clause, the transport kind and the
// transport-cost article are looked up by their buttons.
class TfmTarnetingimus : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmTarnetingimus(QWidget *owner, db::DataSet *terms);

    TDBEdit *edNimi, *edNimi2, *edIncotermKoht, *edArtNimi;
    TDBEditBtn *edIncotermKood, *edTranspLiik, *edArtId;
    TDBCheckBox *cbVaikimisi, *cbVedaja, *cbMtamvv, *cbKseom, *cbKpkkms, *cbKaugmyyk;
};

// "Lisakulu liik": one extra-cost kind. The VAT rate can be chosen unless VAT
// on the cost is forbidden.
class TfmLisaKulu : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmLisaKulu(QWidget *owner, db::DataSet *kinds);

    TDBEdit *edNimi = nullptr;
    TDBRadioGroup *DBRadioGroup1 = nullptr; // KM_KOHUSTUSLIK
    TDBLookupComboBox *dblcKM_ID = nullptr;

    void DBRadioGroup1Change();
};

namespace warehouse
{

// The menu commands "Maksetingimused", "Tarnetingimused" and "Lisakulu
// liigid", and the finder's choosers of kinds 20 (delivery terms, standing on
// the key typed) and 78 (payment terms, standing on the current term or
// filtered by the typed name). Once, at the program's start.
void InstallDocTerms();

} // namespace warehouse
