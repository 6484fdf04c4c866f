#pragma once

// The print data of balance confirmations: the partners to print with their
// balances, each partner's card, the company's auditor and the two dates,
// under the names the stored print forms of the class read, and the print
// forms of the class in both databases.

#include "common/printdata/formlistprinterdata.h"
#include "platform/db/memtable.h"

#include <QString>
#include <memory>

class TfmSaldoTeatisPrinterData : public TFormListPrinterData
{
    Q_OBJECT
public:
    // The document class of the balance-confirmation print forms.
    static constexpr int DokKlass = 15;

    explicit TfmSaldoTeatisPrinterData(QObject *owner = nullptr);
    ~TfmSaldoTeatisPrinterData() override;

    // Filled by the caller: ALLKONTO_NR, ALLKONTO_NIMI.
    db::MemTable PARTNERID;
    // D_SUM_VAL, K_SUM_VAL, VAL_KOOD, NIMI, SALDO, ALLKONTO_NR: a posted row
    // belongs to the current partner, and only its rows are shown.
    db::MemTable MEIE_VOLG;
    db::MemTable NENDE_VOLG;
    // One row: ARVESTUS_KUUP, TAGASTUS_KUUP.
    db::MemTable ARU_PARAM;
    std::unique_ptr<db::Query> PARTNER;
    std::unique_ptr<db::Query> OMA_FIR_AUDIITOR;

    // The chosen print form: its VORM_ID, and whether it is the company's.
    int FVormId = 0;
    bool FVormOma = false;

    // Forms of the class in both databases together.
    int GetFormCount() const { return FormCount(); }
    // Settles a remembered form: a company form when asked and there is one,
    // the remembered one when it still exists, else the first of the list.
    // A negative id keeps the database it was remembered in.
    void ChooseForm(int &formId, bool &own, QString &name)
    {
        SettleFormChoice(formId, own, name, TUnsetFormId::Zero);
    }
    // With FVormId: 1 prints, 2 previews, 3 writes the PDF file; true when
    // done.
    bool PrintWithForm(int iPrintOpt, const QString &fileName)
    {
        return PrintChosenForm(FVormId, FVormOma, iPrintOpt, fileName);
    }

    void ReportPrinterDialog1BeforePrint(report::Report &report);

protected:
    void OpenClassData() override;
    void CloseClassData() override;

private:
    void PARTNERIDAfterScroll();
    void balanceBeforePost(db::DataSet &ds, bool ours);
};
