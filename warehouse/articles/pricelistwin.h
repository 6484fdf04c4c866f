#pragma once

// The price-list windows: the list of price lists and its settings twin,
// the design window of one list with its rule editor, the replacement
// dialog, and the contents of a list with its manual price dialog. They
// work on the master data module's price-list datasets
// (dmLaduMainData->PriceLists) in the caller's transaction; calculation,
// copy, rule moves and replacement are the module's.

#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"

#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TDBLookupComboBox;
class TDBRadioGroup;
class TPriceListsModule;

// "Hinnakirjad": every price list, those still in use first (latest end of
// use first), then by name; searched by a part of the name and by the
// currency. Read-only; "&Read" and a double click open the contents. The
// chosen key is the trimmed HK_ID, the name NIMI.
class TfmHinnakirjadBaasList : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmHinnakirjadBaasList(QWidget *owner = nullptr);
    TfmHinnakirjadBaasList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QLabel *lbNimi = nullptr;
    QLineEdit *edNimi = nullptr; // "Nimi:"
    QLabel *lbVal = nullptr;
    QLineEdit *edVal = nullptr; // "Valuuta:", upper case
    QPushButton *btRead = nullptr; // "&Read"

    void BuildQuery(QStringList &sqlLines) override;
    void AfterRunQuery() override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    void UpdateButtons() override;
    void DBGrid1DblClickList();
    // The contents of the current list, in this list's transaction and at
    // its read-only level.
    void btReadClick();

protected:
    void SetQueryParams(db::Query &query) override;
    TPriceListsModule &lists() const;

private:
    void build();
    QString m_name, m_currency;
};

// "Hinnakirjade seaded": the list of price lists where lists are added and
// designed (the design window is the edit window), deleted, calculated,
// copied and given a replacement list.
class TfmHinnakirjaKujunduseList : public TfmHinnakirjadBaasList
{
    Q_OBJECT
public:
    explicit TfmHinnakirjaKujunduseList(QWidget *owner = nullptr);
    TfmHinnakirjaKujunduseList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QPushButton *btArvuta = nullptr; // "&Arvuta"
    QPushButton *btKoopia = nullptr; // "Koopia"
    QPushButton *btMaaraAsendusHk = nullptr; // "Asenda"

    void UpdateButtons() override;
    EditFormClass GetEditFormClass() override;

    void btArvutaClick();
    void btKoopiaClick();
    void btMaaraAsendusHkClick();

    // The replacement dialog; tests put their own in its place. It gets
    // the caller's "replace at partners and contracts" value and gives the
    // modal result.
    std::function<int(QWidget *owner, bool *replaceAtPartners)> ShowReplacementDialog;

private:
    void build();
};

// "Asendushinnakirja määramine": the replacing list and its start date of
// the current row of quHKPais. OK stays while either is empty.
class TfdlgHkAsendamine : public TfmSimpleEditBaas
{
    Q_OBJECT
public:
    TfdlgHkAsendamine(QWidget *owner, bool *replaceAtPartners = nullptr);

    TDBEdit *edAsendatav = nullptr; // "Asendatav hinnakiri:"
    TDBLookupComboBox *cbAsendav = nullptr; // "Asendav hinnakiri"
    TDBEditBtn *edAlates = nullptr; // "Asendab alates"
    QCheckBox *cbPartnerid = nullptr; // "Asenda partnerite ja lepingute juures"

    void btOkClicked();
    void accept() override { btOkClicked(); }

private:
    bool *m_replaceAtPartners;
};

// "Hinnakirja kujundus": the head of one price list above its rules; the
// rules are searched by keyword and edited in TfmHKKirRid.
class TfmHKKujundusList : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmHKKujundusList(QWidget *owner = nullptr);

    QLabel *lbTunnusSona = nullptr;
    QLineEdit *edTunnusSona = nullptr; // "Otsi tunnussõna:"
    TDBEdit *edNimi = nullptr;
    TDBEditBtn *edValKood = nullptr;
    TDBEdit *edArvutatud = nullptr;
    TDBCheckBox *cbKasutaVaikimisi = nullptr, *cbAvalikud = nullptr, *cbSoodus = nullptr,
                *cbFixHind = nullptr, *cbYmarda = nullptr;
    TDBRadioGroup *rgBaashind = nullptr;
    TDBEditBtn *edAlates = nullptr, *edKuni = nullptr;
    TDBEdit *edAsendusNimi = nullptr, *edAsendusAlates = nullptr;
    QPushButton *btYlesse = nullptr; // "Ülesse"
    QPushButton *btAlla = nullptr; // "Alla"

    void BuildQuery(QStringList &sqlLines) override;
    void AfterRunQuery() override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    EditFormClass GetEditFormClass() override;
    void AddRecord() override;
    void AcceptSelection() override;
    void Move(int direction);

protected:
    void SetQueryParams(db::Query &query) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void followDiscount();
    QString m_keyword;
};

// "Arvutuse rea kirjeldus": one calculation rule of the rule dataset.
class TfmHKKirRid : public TfmSimpleEditBaas
{
    Q_OBJECT
public:
    TfmHKKirRid(QWidget *owner, db::DataSet *rules);

    TDBEdit *edTunnusSona = nullptr;
    TDBEditBtn *edArtKood = nullptr, *edBaasArt = nullptr, *edGrupp = nullptr, *edAlamGrupp = nullptr,
               *edHankija = nullptr;
    TDBEdit *edHind = nullptr, *edYhik = nullptr, *edKoef = nullptr, *edValem = nullptr;
    QPlainTextEdit *meAbi = nullptr;

    // The choosers behind the "..." buttons; the value a chooser gives is
    // put into its filter edit. Tests put their own in place.
    std::function<QString(TDBEditBtn *edit)> Choose;

private:
    void chosen(TDBEditBtn *edit);
    QString runChooser(TDBEditBtn *edit);
};

// "Hinnakiri": the prices of the current list of quHKPais. Opened from the
// settings window (its parent list) and not read-only, a price can be
// changed by hand and a manual mark taken off.
class TfmHinnakiriSisu : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmHinnakiriSisu(QWidget *owner = nullptr);

    QLabel *lbKood = nullptr, *lbJoonKood = nullptr, *lbNimi = nullptr;
    QLineEdit *edKood = nullptr, *edJoonKood = nullptr, *edNimi = nullptr;
    QComboBox *cbNaitaHindMaaratudValik = nullptr;
    QPushButton *btRidaKasitsiKirjutatudOff = nullptr; // "Taasta autom.ülearvut"
    QPushButton *btArtHinnad = nullptr; // "Hinnad"

    void BuildQuery(QStringList &sqlLines) override;
    void AfterRunQuery() override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    void ClearSearch() override;
    bool ResearchOnSort() override { return true; }
    void UpdateButtons() override;
    EditFormClass GetEditFormClass() override;

    void btRidaKasitsiKirjutatudOffClick();
    void btArtHinnadClick();

    // The choice a new window starts with and "&Puhasta" restores: the one
    // chosen last while the program runs.
    static int LastPriceChoice;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    bool canEdit() const;
    QString m_code, m_barcode, m_name;
};

// "Artikli hinna muutmine": the price of the current row of quHKSisu. OK
// with the price as it was closes with Cancel, so nothing is written.
class TfmHinnaKirKasitsiMuut : public TfmSimpleEditBaas
{
    Q_OBJECT
public:
    TfmHinnaKirKasitsiMuut(QWidget *owner, db::DataSet *prices);

    TDBEdit *edArtId = nullptr, *edNimi = nullptr, *edKmMaar = nullptr, *edHind = nullptr,
            *edHindKm = nullptr;
    QLabel *lbMade = nullptr, *lbMadeBy = nullptr, *lbKasitsi = nullptr;

    void btOkClicked();
    void accept() override { btOkClicked(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    double m_price = 0;
    bool m_priceEmpty = true;
};
