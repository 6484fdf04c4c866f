#pragma once

// A new stock count in two modal steps: the dialog takes the warehouse, the
// count date and name and the conditions that choose the articles; its list
// shows the chosen articles and makes the act, unless stock documents that
// touch the count still wait for confirmation.

#include "common/shell/listtransbaas.h"
#include "warehouse/stockcount/invnewcount.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDBLookupComboBox;
class TEditBtn;
class TfmUusInventuur;

namespace db
{
class Transaction;
}

// "Artiklite valik inventuuriks": the articles that the dialog's conditions
// choose, narrowed further by the list's own code and name fields for the
// eye only. Its accept, "Tee inventuuriakt", makes the act from the dialog's
// conditions alone. Nothing here is added, edited or deleted.
class TfmArtInvValik : public TfmListTransBaas
{
    Q_OBJECT
public:
    // Raises without a dialog; fills the head and runs the query at once.
    TfmArtInvValik(QWidget *owner, TfmUusInventuur *fmNewSource, db::Transaction *transaction);

    TfmUusInventuur *const NewSource;

    QLabel *lblLadu = nullptr, *lblArvKuup = nullptr, *lblInvNimi = nullptr, *lblAlgtingimused = nullptr;
    QLineEdit *edArtKood = nullptr; // "Artikli kood:", a filter text on the code
    QLineEdit *edArtNimi = nullptr; // "Art.nimi:", a part of the name

    // The conditions of the head, " & " between them.
    static QString ConditionsText(const TInvNewCountParams &params);
    // The stock documents not yet confirmed that touch the count: rows that
    // move stock up to the count date in the count's warehouse, or in none,
    // of the articles the count takes.
    int CountUnconfirmedDocuments();

    void BuildQuery(QStringList &sqlLines) override;
    void AfterRunQuery() override;
    void UpdateButtons() override;
    // "Tee inventuuriakt": refused while documents wait, else the act.
    void AcceptSelection() override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    QList<TFilterParam> m_params;
};

// "Uus inventuur". Frees nothing itself: whoever shows it deletes it.
class TfmUusInventuur : public QDialog
{
    Q_OBJECT
public:
    explicit TfmUusInventuur(QWidget *owner = nullptr);

    TDBLookupComboBox *dblcOmaLadu = nullptr; // "Ladu:"
    TEditBtn *edKuupaev = nullptr; // "Arvestuskuup:"
    QLineEdit *edNimi = nullptr; // "Nimi:"
    // The filter edits; each one's lookup kind is its "tag" property.
    TEditBtn *edArtGrupid = nullptr, *edArtiklid = nullptr, *edHankijad = nullptr, *edKlassid = nullptr;
    QGroupBox *rgArtikliteYldtingimus = nullptr;
    QButtonGroup *ArtikliteYldtingimus = nullptr; // ids 0..4
    QPushButton *btNaitaArtikliValik = nullptr, *btLoobu = nullptr;

    // The parameters of the last checks that passed.
    TInvNewCountParams Params;
    // Set once the list made an act from them.
    bool ActMade = false;

    // The checks in order; the first that fails shows its message, puts the
    // focus on its control and answers false. True with Params stored.
    bool CheckParams();
    // "Näita valikut": the checks, then the list, modally.
    void btNaitaArtikliValikClick();
    // The finder of the edit's lookup kind; the chosen keys go into the edit.
    void edArtGrupidBtnClick(QObject *sender);
    void edKuupaevBtnClick();
    void dblcOmaLaduDropDown();

    // The captions of "Artiklite üldtingimus", by value.
    static QStringList ConditionCaptions();

private:
    TEditBtn *filterEdit(const char *name, int kind);
};

// "Inventuurid" → "Uus" of the warehouse main window: a new modal dialog
// each time. Run by the program's start.
void InstallNewStockCount();
