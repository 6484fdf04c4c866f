#pragma once

#include "common/shell/listtransbaas.h"
#include "common/shell/printconfirm.h"
#include "common/shell/reportbase.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TmunLanguage;
class TdmIsikuKaart;
namespace db
{
class Query;
class Transaction;
} // namespace db
namespace registers
{
class TSharedDataSetBinding;
}

// "Isikukaart": why a valid card is being changed. OK closes the dialog only
// with a reason chosen and then writes it (1 the data changed or were
// supplemented, 2 an error is corrected) to the address it was given;
// Cancel writes nothing.
class TfmIsikuKaardiMuutmPohjus : public QDialog
{
    Q_OBJECT
public:
    TfmIsikuKaardiMuutmPohjus(QWidget *owner, int *reason);

    QGroupBox *rgPohjus = nullptr;
    QRadioButton *rbMuutumine = nullptr;
    QRadioButton *rbVeaparandus = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btLoobu = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    // The chosen item, -1 while none is.
    int ItemIndex() const;

    void btOkClick();
    // Whatever accepts the dialog takes the OK button's path.
    void accept() override;

private:
    int *m_reason;
};

// Asks the reason through the dialog: true on OK with the reason written.
// This is what the card editor installs as its card module's question.
bool AskIsikuKaardiMuutmPohjus(QWidget *owner, int &reason);

// "Isikukaardi ajalugu": the versions of one card, newest first, by
// default without the versions that an error correction replaced. After
// OK ResultCode holds the chosen card's I_K_ID as text and ChosenVersion
// its VERSIOON.
class TfmIsikuKaardiAjalugu : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmIsikuKaardiAjalugu(QWidget *owner = nullptr);
    TfmIsikuKaardiAjalugu(
        QWidget *owner, int cardId, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmIsikuKaardiAjalugu() override;

    QCheckBox *cbAinultOiged = nullptr;
    QPushButton *btAva = nullptr;

    int IsikuKaartId = 0;
    int ChosenVersion = -1;

    void StoreSelection() override;
    void BuildQuery(QStringList &sqlLines) override;

    void cbAinultOigedClick();

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();

    db::Query &DataSet;
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
};

// "Isikute dokumentide liigid": the kinds of personal documents, searched by
// the whole code and a part of the name. Chosen: ResultCode ISIK_DOK_KOOD,
// ResultName ISIK_DOK_NIMI. The list reads the table where the card's
// document-kind list reads it, through a query of its own, so that the
// card's lookup list keeps its rows while the user searches.
class TfmIsikuDokLiigid : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmIsikuDokLiigid(QWidget *owner = nullptr);
    TfmIsikuDokLiigid(QWidget *owner, db::Transaction *transaction, int readOnly);
    ~TfmIsikuDokLiigid() override;

    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    void BuildQuery(QStringList &sqlLines) override;

    void edKoodChange();

    db::Query &DataSet() const { return *m_query; }

private:
    void build();

    std::unique_ptr<db::Query> m_query;
};

// "Töölepingu lõpetamise liigid": the grounds of ending an employment of
// the company's regulation country, for looking up and choosing only: the
// grounds are data of the common database kept outside the programs, so
// the list never adds, changes or deletes, whoever opens it. A choice
// hands back TL_LOPET_LIIK_KOOD and TL_LOPET_LIIK_NIMI.
class TfmTLLopetamLiigid : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmTLLopetamLiigid(QWidget *owner = nullptr);
    ~TfmTLLopetamLiigid() override;

    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    void BuildQuery(QStringList &sqlLines) override;
    void AfterRunQuery() override;

    db::Query &DataSet() const { return *m_query; }

private:
    std::unique_ptr<db::Query> m_query;
};

// "Isikukaardi väljatrükk": which parts of the card the printout holds.
// Archive print and explanations on several lines mean nothing for a card
// and are not offered.
class TfmIsikuKaartPrintSetup : public TfmBaasPrintSetup
{
    Q_OBJECT
public:
    explicit TfmIsikuKaartPrintSetup(QWidget *owner = nullptr);

    QGroupBox *gbAndmed = nullptr; // "Trükitavate andmete valik"
    QCheckBox *cbPohiAndmed = nullptr;
    QCheckBox *cbAmetid = nullptr;
    QCheckBox *cbYlalPeetavad = nullptr;
    QCheckBox *cbHaridusTee = nullptr;
    QCheckBox *cbTLPeatamised = nullptr;
    QCheckBox *cbLepingud = nullptr;
    QCheckBox *cbVarad = nullptr;
    QCheckBox *cbMakstudTasud = nullptr;
    QCheckBox *cbMvTuluArvest = nullptr;
};

// "Isikukaart": the printed card of the card module's current version. The
// page header names the person; the basic data and each list print when
// their switch is on, a list's heading also when the list is empty.
class TfmIsikuKaartReport : public TfmBaasQReport
{
    Q_OBJECT
public:
    TfmIsikuKaartReport(QObject *owner, TdmIsikuKaart &card);

    bool PrintPohiAndmed = true;
    bool PrintMvTuluArvest = true;
    bool PrintAmetid = true;
    bool PrintYlalPeetavad = true;
    bool PrintHaridusTee = true;
    bool PrintTLPeatamised = true;
    bool PrintLepingud = true;
    bool PrintVarad = true;
    bool PrintMakstudTasud = true;

    // The lists, each a header band with its title and column heads over
    // the band of its rows.
    report::Band *qrbMvTuluArvest = nullptr;
    report::Band *qrbAmetid = nullptr;
    report::Band *qrbYlalPeetavad = nullptr;
    report::Band *qrbHaridusTee = nullptr;
    report::Band *qrbTLPeatamised = nullptr;
    report::Band *qrbMakstudTasud = nullptr;
    report::Band *qrbLepingud = nullptr;
    report::Band *qrbVarad = nullptr;
    report::DBText *qrdbNimi = nullptr;

    // The first name printed, a blank, and the surname of the same row.
    void qrdbNimiPrint(report::TextItem &sender, QString &value);
    void QRBand2BeforePrint(report::Band &band, bool &print);
    void qrbAmetidBeforePrint(report::Band &band, bool &print);
    void qrbYlalPeetavadBeforePrint(report::Band &band, bool &print);
    void qrbHaridusTeeBeforePrint(report::Band &band, bool &print);
    void qrbTLPeatamisedBeforePrint(report::Band &band, bool &print);
    void qrbLepingudBeforePrint(report::Band &band, bool &print);
    void qrbVaradBeforePrint(report::Band &band, bool &print);
    void qrbMakstudTasudBeforePrint(report::Band &band, bool &print);
    void qrbMvTuluArvestBeforePrint(report::Band &band, bool &print);

private:
    TdmIsikuKaart &m_card;
};

// The card editor's printout: the report over the card, its parts chosen in
// the print setup; none when the user cancelled the setup.
std::unique_ptr<TfmBaasQReport> PrintIsikuKaart(QWidget *owner, TdmIsikuKaart &card);

namespace registers
{
// The employee card's printout for the card editor.
void InstallPersonCardWindows();
} // namespace registers
