#pragma once

// The open-references picker: the references that still have an open
// balance on an entry row's account, sub-account and currency.

#include "common/registers/registerdata.h"
#include "common/shell/listtransbaas.h"
#include "platform/rtl/datetime.h"

#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace subledger
{

// Whether the document number stands in the explanation as a word of its
// own: its first occurrence counts unless a digit or a capital letter
// touches it on either side.
bool DocumentNumberStandsIn(const QString &explanation, const QString &number);

struct TOpenBalance {
    double Volg = 0; // open balance in its own currency
    QString ValKood;
};
// The rows that cover the searched amount: the first row whose balance is
// exactly the amount in the same currency; otherwise, when the balances
// (converted by rate(row currency)) reach the amount, the rows from the
// first until it is covered.
std::vector<int> RowsCoveringAmount(const std::vector<TOpenBalance> &rows, double searched,
    const QString &searchedCurrency, const std::function<double(const QString &currency)> &rate);

} // namespace subledger

// One reference chosen in the picker.
struct ValitudViide {
    QString ValKood;
    int AllkontoNr = 0;
    int Direction = 0;
    QString KontoNrOut;
    QString ArveId;
    double DokVolg = 0;
    QString KmKood, LepingId, ProjektId, RiigiKood;
};

// "Viited, mis omavad võlga ...": direction 1 lists the debts standing in
// credit (D_VOLG_REF), direction 2 those in debit (K_VOLG_REF). With
// ValitudViited given several rows may be marked and each comes back in it.
// Closes with mrOk, mrRetry ("&Loetelu": back to the references list) or
// mrIgnore (the other direction).
class TfmAutoRefList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmAutoRefList(QWidget *owner = nullptr);
    TfmAutoRefList(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);

    // Inputs.
    QString KontoNr;
    int AllkontoNr = 0;
    QString ValKood; // replaced by the chosen reference's on accept
    int HeadId = 0;
    int ReaId = 0;
    double OtsitavSumma = 0;
    QString OtsitavValKood;
    rtl::TDateTime KursiKuup = 0;
    std::vector<ValitudViide> *ValitudViited = nullptr;
    int Direction = 0;

    // Results.
    int ArveId = 0;
    double DokVolg = 0;
    QString KontoNrOut, KmKood, LepingId, ProjektId, RiigiKood;

    QPushButton *btOtsiTeisest = nullptr;
    QPushButton *btOtsiLoetelust = nullptr;
    QCheckBox *cbAsetaKoguVolaSaldo = nullptr;
    QLabel *lblSUM_Total_Title = nullptr;
    QLabel *lblSUM_Total = nullptr;
    QWidget *panFilter = nullptr;
    QLineEdit *edMakseSelgitusFilt = nullptr;
    QPushButton *btOtsiSelgitus = nullptr;
    QCheckBox *cbOtsiMakseSelgitusAutom = nullptr;

    void Setup(int direction);
    void SetPutWholeDebt(bool on);
    bool PutWholeDebt() const;
    void LocateReference(const QString &text);
    void SelectByAmount(const QString &explanation);
    void UpdateSelectedTotal();

    // The marked rows, in the grid's order.
    std::vector<int> MarkedRows() const;
    void MarkRow(int row);
    void ClearMarks();

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    QString GetSettingsFile() override;
    void AddRecord() override;
    void UpdateButtons() override;
    void BuildQuery(QStringList &sqlLines) override;

public:
    void done(int result) override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    void ReadRow(int row);
    ValitudViide RowChoice(int row) const;
    double ConversionRate(const QString &from, const QString &to, bool &ok) const;

    db::Query &DataSet;
    registers::TSharedDataSetBinding m_binding;
    bool m_totalBusy = false;
    int m_lastCurrent = -2;
    int m_lastCount = -1;
    double m_shownTotal = 0;
    QString m_shownCurrency;
    bool m_totalShown = false;
};
