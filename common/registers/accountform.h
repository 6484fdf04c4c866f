#pragma once

#include "common/shell/dbcontrols.h"
#include "common/shell/owncontrols.h"

#include <QDialog>
#include <QGroupBox>
#include <QString>

class QPushButton;
class TmunLanguage;
namespace db
{
class DataSet;
class Query;
} // namespace db

// A dimension rule of the account: "Keelatud" (stored 1), "Lubatud" (2),
// "Kohustuslik" (3). An empty or unknown value checks no item.
class TDBRuleRadioGroup : public TDBRadioGroup
{
    Q_OBJECT

public:
    explicit TDBRuleRadioGroup(const QString &caption, QWidget *parent = nullptr);

    // The stored value of the checked item, 0 when none is checked.
    int Value() const { return ItemIndex() + 1; }
    // Checks the item of the stored value as a click does.
    void ChooseValue(int value) { ChooseItem(value - 1); }
};

// --- the account forms -------------------------------------------------------------

// One account of the company's chart, the current row of the main data
// module's quFKontoplaan, edited modally for the chart list: the list posts
// the row after OK and cancels it otherwise. Kind, class and sub-account
// group are only shown here; TfmFirmaKontoMuut chooses them.
//
// The state-accounting rules show only for a company whose chart is of that
// kind, and the form then ends below them; the persons rule only for a
// company that keeps persons on its accounts.
class TfmFirmaKonto : public QDialog
{
    Q_OBJECT

public:
    explicit TfmFirmaKonto(QWidget *owner = nullptr);
    ~TfmFirmaKonto() override;

    db::Query &dsFKontoplaan;

    TDBEdit *dbedKONTO_NR = nullptr;
    TDBEdit *dbedKONTO_NIMI = nullptr;
    TDBEdit *dbedKONTO_NIMI2 = nullptr;
    TDBEdit *dbedKONTO_NIMI3 = nullptr;
    TDBText *dbtKT_KOOD = nullptr;
    TDBText *dbtKL_KOOD = nullptr;
    TDBText *dbtAKG_NIMI = nullptr;
    TDBEdit *dbedKASUTUSEL_ALATES = nullptr;
    TDBEdit *dbedKASUTUSEL_KUNI = nullptr;
    TDBCheckBox *dbcbON_RAHA_KONTO = nullptr;

    QGroupBox *grRvkDeebet = nullptr;
    TDBText *dbtLUBATUD_RVK_D_LIST = nullptr;
    TDBEdit *dbedDEF_RVK_ID_D = nullptr;
    QGroupBox *grRvkKreedit = nullptr;
    TDBText *dbtLUBATUD_RVK_K_LIST = nullptr;
    TDBEdit *dbedDEF_RVK_ID_K = nullptr;

    TDBRuleRadioGroup *rgrISIK_K = nullptr;
    TDBRuleRadioGroup *rgrLEPING_K = nullptr;
    TDBRuleRadioGroup *rgrARVE_K = nullptr;
    TDBRuleRadioGroup *rgrPROJEKT_K = nullptr;
    TDBRuleRadioGroup *rgrAK_K = nullptr;
    TDBRuleRadioGroup *rgrKM_KOOD_K = nullptr;
    TDBRuleRadioGroup *rgrRIIGI_KOOD_K = nullptr;
    TDBRuleRadioGroup *rgrPVK_KOOD_K = nullptr;
    TDBRuleRadioGroup *rgrOMAKAPIT_K = nullptr;
    TDBRuleRadioGroup *rgrOBJKL_K = nullptr;
    TDBRuleRadioGroup *rgrTEGEVUSALA_K = nullptr;
    TDBRuleRadioGroup *rgrEMTAK_K = nullptr;

    QGroupBox *grRRmtpAsjad = nullptr;
    TDBRuleRadioGroup *rgrR_ALLIKAS_K = nullptr;
    TDBRuleRadioGroup *rgrR_TEGEVUSALA_K = nullptr;
    TDBRuleRadioGroup *rgrR_RAHAVOOG_K = nullptr;
    TDBRuleRadioGroup *rgrR_TEH_PART_K = nullptr;

    QWidget *panButtons = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    // What was typed goes into the row, then the form closes with OK; a text
    // the field refuses keeps the form open.
    void btOkClick();
    void accept() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
};

// The account form with the choices: kind, class, sub-account group, the
// default cash-flow classifiers and the allowed classifier lists. A choice on
// a row that is not being edited is saved at once; a group change of an
// existing account also moves the account's sub-accounts into the new group.
class TfmFirmaKontoMuut : public TfmFirmaKonto
{
    Q_OBJECT

public:
    explicit TfmFirmaKontoMuut(QWidget *owner = nullptr);

    QPushButton *btOtsiAKG = nullptr;
    QPushButton *btKontoLiik = nullptr;
    QPushButton *btKKlass = nullptr;
    QPushButton *btValiDEF_RVK_ID_D = nullptr;
    QPushButton *btValiDEF_RVK_ID_K = nullptr;
    QPushButton *btLubatudRvkDebListEdit = nullptr;
    QPushButton *btLubatudRvkKreListEdit = nullptr;

    void btOtsiAKGClick();
    void btKontoLiikClick();
    void btKKlassClick();
    // Both default-classifier buttons: the sender tells the side.
    void btValiDEF_RVK_ID_DClick(QObject *sender);
    void btLubatudRvkDebListEditClick();
    void btLubatudRvkKreListEditClick();

private:
    // Writes a chosen code into the field; a row that was not being edited
    // is posted and read again at once.
    void storeChosenCode(const QString &fieldName, const QString &code);
    void editAllowedList(db::Query &list, const QString &caption);
};
