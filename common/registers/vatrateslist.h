#pragma once

#include "common/registers/registerdata.h"
#include "common/shell/baaskoodnimi.h"
#include "common/shell/listtransbaas.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class TDBEdit;
class TEditBtn;
namespace db
{
class DataSet;
class Query;
class Transaction;
} // namespace db

// The VAT rates. A company takes a rate only by copying it from the general
// rates of the main database, keeping its KM_ID, so the rest of the system
// can name a rate by that id in every company alike.

// "Käibemaksu määr": one company rate (rate, name, code, country) on the
// company's rate set. The list's visible commands never open it: a rate is
// changed by copying it again.
class TfmKMMaar : public TfmBaasKoodNimi
{
    Q_OBJECT

public:
    explicit TfmKMMaar(QWidget *owner = nullptr);

    QLabel *lbMaar = nullptr;
    QLabel *lbRiik = nullptr;
    TDBEdit *dbedMAAR = nullptr;
    TDBEdit *dbedRIIGI_KOOD = nullptr;

    // Writes what is still being typed before the list posts.
    void accept() override;
};

// "Käibemaksu määrad": the company's rates, searched by a code prefix, the
// country and a part of the name; without a country the rates of the
// company's own country come first. "&Lisa" copies a general rate and
// "Kasuta vaikimisi" makes the current rate the default; nothing is edited
// or deleted here. After OK, ResultCode is KM_ID, ResultName the name, and
// SelectedKood and SelectedRiigiKood the code and country, all trimmed.
class TfmKMMaaradList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmKMMaaradList(QWidget *owner = nullptr);
    TfmKMMaaradList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmKMMaaradList() override;

    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    QLabel *lbRiik = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;
    TEditBtn *edRiik = nullptr; // its button chooses a country
    QPushButton *btKasutaVaikimisi = nullptr;

    // The country the list is limited to; empty: every country.
    QString CountryFilter;
    QString SelectedKood;
    QString SelectedRiigiKood;

    // Limits the list to the country (before it is shown): the country edit
    // then holds it and is disabled, and the caption names it.
    void SetCountry(const QString &country);

    void StoreSelection() override;
    void RegisterSortSettings() override;
    // Empties the search and puts the country filter back.
    void ClearSearch() override;
    QString GetSettingsSection() override;
    // Copies a rate chosen from the general list; see the source.
    void AddRecord() override;
    EditFormClass GetEditFormClass() override;
    void BuildQuery(QStringList &sqlLines) override;
    // "&Lisa" and "Kasuta vaikimisi" work unless read-only; edit and delete
    // stay hidden.
    void UpdateButtons() override;

    // Makes the current rate the default after the user agrees.
    void btKasutaVaikimisiClick();
    // The country chooser on the country edit's text as a code.
    void edRiikBtnClick();

protected:
    // The general list's: the same window over another rate set.
    TfmKMMaaradList(QWidget *owner, db::Query &rates, db::Transaction *transaction, bool registerMode,
        int readOnly, bool general);
    void SetQueryParams(db::Query &query) override;

private:
    void build(db::Query &rates, bool general);

    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
};

// "Vali lisamiseks käibemaksumäär": the general rates of the main database,
// from which the company list copies; it only chooses.
class TfmKMMaaradLisamiseksList : public TfmKMMaaradList
{
    Q_OBJECT

public:
    explicit TfmKMMaaradLisamiseksList(QWidget *owner = nullptr);
    TfmKMMaaradLisamiseksList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
};
