#pragma once

// Credit control of a company that keeps leasing contracts: the warehouse
// module with the debtor's contracts, the memos of the current case with
// their action plan, and the filter by debt handler. The window belongs to
// a window library, which installs its maker here.

#include "common/subledger/kredvardata.h"

// What the module asks of its credit-control window beyond the warehouse
// filters.
class TKredLiisVorm
{
public:
    virtual ~TKredLiisVorm() = default;
    // The debt handler chosen; 0 when the box holds none.
    virtual int DebtHandlerKey() const = 0;
    // False when the memo is open in a window of its own (which is then
    // offered to the front).
    virtual bool AskShowOpenMemo(int memoId) = 0;
};

class TdmOMReskKredLiis : public TdmOMReskKredLadu
{
    Q_OBJECT
public:
    explicit TdmOMReskKredLiis(QObject *owner = nullptr);

    // The valid contracts of the current partner, cancelled ones last.
    db::Query quPartneriLepinguteAndmed;
    // The memos of the current case; only the action plan is written.
    db::Query quProblMemoHead;
    // The agents list again, for the debt-handler box.
    db::MemTable tamAgendidFiltLU;

    static void SetProbleemiVormMaker(TVormMaker maker);
    // Raises when no window library installed its maker.
    TMitukontotVorm *InnerTeeProbleemiVorm() override;

    bool IsPartnerFilterSet() override;
    bool ReadPartnerFilter() override;
    bool AcceptsDebtor(db::DataSet &row) const override;

    int GetDebtHandlerFilter() const { return DebtHandlerFilter; }
    // The contract of the dataset's current row in the leasing program.
    void OpenContract(db::DataSet &dataSet);

private:
    TKredLiisVorm *liisVorm() const;

    int DebtHandlerFilter = 0;
};

namespace subledger
{

// The credit-control module of the open company: the leasing variant when
// the company keeps leasing contracts, else the warehouse variant when it
// uses the warehouse, else the finance one.
TdmOMReskKredFin *MakeCompanyCreditModule(bool hasContracts, bool usesWarehouse);

} // namespace subledger
