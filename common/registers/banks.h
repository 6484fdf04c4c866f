#pragma once

#include "common/shell/dbcontrols.h"
#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class TDBEdit;
class TDBEditBtn;
class TdmMainData;
class TmunLanguage;
namespace db
{
class DataSet;
class Query;
class Transaction;
} // namespace db

// The banks of the company (PANGAD, the main data module's quPangad): the
// register "Pangad" and the finder's bank choice.
class TfmPangad : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmPangad(QWidget *owner = nullptr);
    // The register (listMode) or the finder's choice over the transaction.
    TfmPangad(QWidget *owner, int readOnly, bool listMode, db::Transaction *transaction);

    // RIIGI_KOOD of the chosen bank.
    QString ChosenBankCountry;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;

    // The name searches the bank's name and its legal name; the ID field
    // matches the bank's id or its national bank code exactly.
    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    EditFormClass GetEditFormClass() override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();

    // What the select was last built with: the trimmed texts, bound as its
    // parameters, and the ID field's text as a bank id when it is one.
    QString m_code;
    QString m_name;
    bool m_codeIsId = false;
    int m_id = 0;
};

// "Pank": one bank of the list's dataset. The sub-account button looks up
// the partner sub-account that stands for the bank.
class TfmPankEdit : public TfmSimpleEditBaas
{
    Q_OBJECT

public:
    // Without a dataset: the main data module's quPangad.
    explicit TfmPankEdit(QWidget *owner = nullptr, db::DataSet *dataSet = nullptr);

    TDBEdit *edID = nullptr; // PANK_ID, shown only
    TDBEdit *edPangaNimi = nullptr;
    TDBEdit *edPangaAadress = nullptr;
    TDBEdit *edBIC = nullptr; // typed in upper case
    TDBEdit *edPangaJurNimi = nullptr;
    TDBEdit *edPangaKood = nullptr;
    TDBEdit *edRiik = nullptr;
    TDBEditBtn *edAllkonto = nullptr; // PARTNERTYYPI_AK_NR

    // The finder's partner sub-account for the field's text, or for the
    // bank's name when the field is empty; a found one goes into the field.
    void edAllkontoBtnClick();
};

// "Pangakontode liigid": the bank-account kinds of the dataset its caller
// binds (SetDataSet). It has no search: Enter takes the highlighted kind at
// once.
class TfmPangaKontoLiigid : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmPangaKontoLiigid(QWidget *owner = nullptr, int readOnly = 0);

    void StoreSelection() override;
    EditFormClass GetEditFormClass() override;
    void PrepareEditForm(QDialog *form) override;
    // The dataset's own statement: a search only reads it again.
    void BuildQuery(QStringList &sqlLines) override;
};

// "Pangakonto liik": one bank-account kind of the kinds list's dataset.
class TfmPangaKontoLiik : public QDialog
{
    Q_OBJECT

public:
    explicit TfmPangaKontoLiik(QWidget *owner = nullptr);

    void SetDataSource(db::DataSet *dataSet);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    TDBEdit *edKood = nullptr; // PK_LIIK_KOOD
    TDBEdit *edNimetus = nullptr; // PK_LIIK_NIMI
    TDBEdit *edNimetusEng = nullptr; // PK_LIIK_NIMI_ENG
    TDBCheckBox *cbLubatudArvel = nullptr; // LUBATUD_ARVEL, 1 or 0
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    // Writes what was typed and the check box into the row; the list posts.
    void btOkClick();
    void accept() override;

private:
    db::DataSet *m_dataSet = nullptr;
};

// "Pangakonto": one of the company's own bank accounts (the main data
// module's quFirPangaKontod), edited from the company's bank-account list,
// which binds the dataset and hands over the main data module and its
// read-only level.
class TfmFirPangaKonto : public TfmSimpleEditBaas
{
    Q_OBJECT

public:
    // Without a main data module: the program's.
    explicit TfmFirPangaKonto(QWidget *owner = nullptr, db::DataSet *dataSet = nullptr,
        TdmMainData *mainData = nullptr, int readOnly = 0);

    void SetDataSource(db::DataSet *dataSet);
    // "Lubatud lepingul" shows only in a company with leasing data; a
    // read-only level above 0 leaves everything as it is.
    void SetMainData(TdmMainData *mainData, int readOnly);

    TDBEdit *edID = nullptr; // PKONTO_ID, shown only
    TDBEdit *edPKontoNr = nullptr; // PKONTO_NR
    TDBEditBtn *edPangaNimi = nullptr; // PANGA_NIMI; its button chooses the bank
    TDBEdit *edPangaAadress = nullptr; // from the bank
    TDBEdit *edBIC = nullptr; // from the bank
    TDBEdit *edIBAN = nullptr; // typed in upper case
    TDBEdit *edKontoNr = nullptr; // KONTO_NR
    TDBEdit *edAllkontoNr = nullptr; // ALLKONTO_NR
    TDBEditBtn *edPKontoLiik = nullptr; // PK_LIIK_KOOD; its button chooses the kind
    TDBEdit *edPKontoLiigiNimi = nullptr; // PK_LIIK_NIMI, shown only
    TDBEdit *edPKontoNrImp = nullptr; // PKONTO_NR_IMP
    TDBEdit *edValKood = nullptr; // VAL_KOOD
    TDBCheckBox *cbTrykiArvel = nullptr;
    TDBCheckBox *cbLubatudArvel = nullptr; // shown only
    TDBCheckBox *cbKoikValuutad = nullptr;
    TDBCheckBox *cbLubatudLepingul = nullptr;
    TDBCheckBox *cbPohikonto = nullptr;

    // The kinds of the common database, to choose from and, for an
    // administrator, to keep.
    void edPKontoLiikBtnClick();
    // The finder's bank choice writes the chosen bank into the account.
    void edPangaNimiBtnClick();

private:
    TdmMainData *m_mainData = nullptr;
    int m_readOnly = 0;
};

namespace registers
{
// The bank-account kinds of the common database in choice mode, moved to
// the current kind; an administrator may also keep them (readOnly 0). True
// on OK with the chosen kind's code and name.
bool ChoosePangaKontoLiik(TdmMainData &mainData, QWidget *owner, const QString &current, int readOnly,
    QString &code, QString &name);
} // namespace registers
