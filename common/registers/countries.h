#pragma once

#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"

#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class QLineEdit;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TDBValComboBox;
namespace db
{
class DataSet;
class Query;
class Transaction;
} // namespace db

// "Riigid": the countries of the common database, shared by all companies,
// found by the exact code or a part of the Estonian or English name. It
// finds and chooses, and adds a country that is missing ("&Lisa", also when
// it chooses, so that a partner's country can be given at once; for the
// administrator role, which alone may write the register); changing
// and deleting are left to the keepers of the register outside the
// program. After OK, ResultCode is RIIGI_KOOD and ResultName RIIGI_NIMI, as
// stored.
class TfmRiigid : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmRiigid(QWidget *owner = nullptr);
    // On the transaction (unbound: trMaksustamine of the main data module).
    TfmRiigid(QWidget *owner, db::Transaction *transaction, int readOnly);
    ~TfmRiigid() override;

    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;

    // The countries; the window's own, on the common database.
    std::unique_ptr<db::Query> quYldRiigid;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    void BuildQuery(QStringList &sqlLines) override;
    EditFormClass GetEditFormClass() override;
    void UpdateButtons() override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
};

// "Riik": a new country of the country list, on the list's dataset. The
// code is kept trimmed and upper-cased; the code and the name are required.
class TfmRiikEdit : public TfmDataEditForm
{
    Q_OBJECT

public:
    TfmRiikEdit(QWidget *owner, db::DataSet *countries);

    TDBEdit *dbedRIIGI_KOOD = nullptr;
    TDBEdit *dbedRIIGI_NIMI = nullptr;
    TDBEdit *dbedRIIGI_NIMI_ENG = nullptr;
    TDBEdit *dbedRIIGI_ISO_KOOD_3 = nullptr;
    TDBEdit *dbedRIIGI_ISO_NUMBER_3 = nullptr;
    TDBCheckBox *dbcbON_EU = nullptr;
    TDBCheckBox *dbcbON_SEPA = nullptr;
    TDBCheckBox *dbcbON_IBAN = nullptr;
};

// "Sõiduauto": one passenger car of the company on the car list's dataset
// (the row to change or the new row; the list posts and commits). The user
// and the object class are looked up by the finder as they are typed, or
// chosen with their buttons.
class TfmSoiduAutodEdit : public TfmDataEditForm
{
    Q_OBJECT

public:
    // Without cars: the main data module's car set.
    explicit TfmSoiduAutodEdit(QWidget *owner, db::DataSet *cars = nullptr, bool insert = false);
    ~TfmSoiduAutodEdit() override;

    TDBEdit *dbedREGISTRIMARK = nullptr;
    TDBEditBtn *dbedALATES_KUUP = nullptr;
    TDBEditBtn *dbedKUNI_KUUP = nullptr;
    TDBEdit *dbedMARK_MUDEL = nullptr;
    TDBValComboBox *dbcbKASUTUSOTSTARVE = nullptr;
    TDBEditBtn *dbedALLKONTO_NR = nullptr;
    TDBEdit *dbedALLKONTO_NIMI = nullptr; // the user's name, shown only
    TDBEditBtn *dbedOBJKL_KOOD = nullptr;
    TDBEdit *dbedSELGITUS = nullptr;

    // The calendar on the date of the edit whose button was pressed.
    void dbedSEOTUD_ALATESBtnClick(QObject *sender);
    // The finder's choice for the field of the edit whose button was pressed.
    void DBEditBtn1BtnClick(QObject *sender);

private:
    void keepUserNameReadOnly();

    std::weak_ptr<const void> m_carsLife;
    bool m_userNameOpened = false;
};

namespace registers
{

// The country list as a chooser, read-only on trMaksustamine: a text of
// digits, or any text with byCode, is searched as the code first, and by
// name when no code matches; an empty text lists every country. The chosen
// code, empty when cancelled; name receives the chosen name.
QString ChooseRiik(const QString &text, bool byCode, QString *name = nullptr, QWidget *owner = nullptr);

// Installs the car edit form as Links().SoiduAutodEdit.
void InstallCountryWindows();

} // namespace registers
