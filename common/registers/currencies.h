#pragma once

#include "common/shell/listtransbaas.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TmunLanguage;
namespace db
{
class Query;
class Transaction;
} // namespace db

// The company's currencies (VALUUTAD of the company database, the main data
// module's quValuuta): the register, and the finder's currency choice. A
// currency is never typed in: it is taken from the general list of the
// common database, so the list has neither an edit form nor a delete.
class TfmValuutadList : public TfmListTransBaas
{
    Q_OBJECT

public:
    // A list that only chooses: no add, delete or edit button.
    explicit TfmValuutadList(QWidget *owner = nullptr);
    // The register (listMode) or the finder's choice over the transaction;
    // a user who may write can add currencies.
    TfmValuutadList(QWidget *owner, int readOnly, bool listMode, db::Transaction *transaction);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *edID = nullptr;
    QLineEdit *edNimi = nullptr;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    int ShowEditForm() override;
    // Takes a currency of the general list into the company: the choice
    // list "Vali valuuta" opens filtered by this list's search texts. The
    // common database is connected for the time of the choice when it is
    // not, and its transaction started when it is not; both are put back
    // as they were, whatever way the choice ends.
    void AddRecord() override;
    void BuildQuery(QStringList &sqlLines) override;
    void UpdateButtons() override;

protected:
    void SetQueryParams(db::Query &query) override;
    // Set by the register's constructor: the add button may show.
    bool FAddAllowed = false;

private:
    void build();

    // The trimmed search texts the select was last built with; bound as
    // its parameters.
    QString m_code;
    QString m_name;
};

// "Vali valuuta": the general currency list of the common database (the
// main data module's quLeiaValuuta), searched like the company's list.
class TfmValuutadLisamiseksList : public TfmValuutadList
{
    Q_OBJECT

public:
    explicit TfmValuutadLisamiseksList(QWidget *owner = nullptr);

    void AddRecord() override;
};

// "Sisesta valuutakurss": asks the daily rate of one currency on one date.
// The rate is KurssK / KurssJ. Up to the end of 2010 the user types the
// value of one currency unit in base-currency units (the divisor fixed at
// 1), later the number of currency units that one base-currency unit buys
// (the numerator fixed at 1).
class TfmPaevaKurss : public QDialog
{
    Q_OBJECT

public:
    explicit TfmPaevaKurss(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr; // "Kuupäev:"
    QLabel *_lbDate = nullptr;
    QLabel *Label2 = nullptr; // "Valuuta:"
    QLabel *_lbValKood = nullptr;
    QLabel *_lbKursiTabeliValInfo = nullptr;
    QLabel *Label3 = nullptr; // "/"
    QLineEdit *edKurssK = nullptr;
    QLineEdit *edKurssJ = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    // After OK.
    double KurssK = 0;
    double KurssJ = 0;

    void SetDate(const QDate &date);
    // The prompt names the base currency; with divisorFixed the divisor is
    // 1 and the numerator is asked, otherwise the other way round.
    void SetCurrency(const QString &baseCurrency, bool divisorFixed);

    // Both edits as numbers; a text that is none is shown as the conversion
    // error and the dialog stays open.
    void btOkClick();
    void accept() override;
};
