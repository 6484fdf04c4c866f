#pragma once

#include "common/shell/editforms.h"

class QGroupBox;
class QObject;
class QPushButton;
class TDBEdit;
class TDBEditBtn;
class TDBMemo;
class TDBValComboBox;
namespace db
{
class DataSet;
}

// "Isiku andmed": one person of the person register (the master data
// module's quKontIsikud over ISIKUD_VIEW, or the dataset given), standing on
// the row to change or the new row; the contact persons list shows it as its
// edit form and posts on "&Salvesta".
class TfmIsikuAndmedL : public TfmDataEditForm
{
    Q_OBJECT

public:
    explicit TfmIsikuAndmedL(QWidget *owner = nullptr, db::DataSet *persons = nullptr);
    ~TfmIsikuAndmedL() override;

    TDBEdit *dbedEESNIMI = nullptr;
    TDBEdit *dbedPERENIMI = nullptr;
    TDBEdit *dbedAADRESS = nullptr;
    TDBEdit *dbedISIKUKOOD = nullptr;
    TDBEdit *dbedSYNNI_PAEV = nullptr;
    TDBEdit *dbedSYNNI_KUU = nullptr;
    TDBEdit *dbedSYNNI_AASTA = nullptr;
    TDBEdit *dbedDOK_NR = nullptr;
    TDBEdit *dbedDOK_VALJASTATUD = nullptr;
    TDBEditBtn *DBEditBtn1 = nullptr; // RIIGI_KOOD
    TDBValComboBox *cbKASUTA_TEIST_KEELT = nullptr; // "Põhikeel", "Keel 2", "Keel 3"
    TDBEditBtn *dbedAGENT_NIMI = nullptr; // chosen through the button only
    TDBMemo *dbmKOMMENT = nullptr;
    QGroupBox *grSidevahendid = nullptr;
    TDBEdit *dbedTEL = nullptr;
    TDBEdit *dbedTEL2 = nullptr;
    TDBEdit *dbedE_POST = nullptr;
    TDBEdit *dbedFAX = nullptr;
    QPushButton *btSeotudPartnerid = nullptr;

    // The partners the person is a contact of, to look at.
    void btSeotudPartneridClick();
    // The finder's lookup of the edit's field (the country or the agent),
    // searched by what the edit shows, with the choice list.
    void DBEditBtn1BtnClick(QObject *sender);
};
