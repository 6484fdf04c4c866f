#pragma once

// The warehouse program's own receivables and payables: the debts
// (RES_VOLAD), receipts and payments (RES_LAEK) and the allocations between
// them (RES_JAGUNEMINE). A posted stock or cash document writes its one debt
// or receipt row here, and a cancelled one takes it away again; allocations
// cover a debt with a receipt.
//
// The module is shared: the journal-entry modules and the subledger windows
// hold it by reference count (AddRef/Release of the base), and it frees
// itself when the last holder lets go. While a posting hands it the entry's
// transaction, the rows are written in it, so that a document and its row
// are committed or rolled back together.

#include "common/journal/reskontrakanne.h"
#include "platform/db/transaction.h"

#include <QString>

class TdmMainData;

class TdmReskontraKanne : public TReskontraKanneModule
{
    Q_OBJECT
public:
    // Every creator passes the application as owner.
    explicit TdmReskontraKanne(QObject *owner, TdmMainData &main);
    ~TdmReskontraKanne() override;

    // The subledger options: 1 our debt, 2 debt to us, 3 our payment,
    // 4 receipt to us. A debt option's matching option is its receipt
    // option and back.
    static bool IsDebtOption(int resOpt) { return resOpt == 1 || resOpt == 2; }
    static int MatchingOption(int resOpt);
    // Source classes of ALUSDOK_LIIK.
    enum { ByHand = 0, CashDocument = 1, WarehouseDocument = 2, StatementRow = 7 };

    void MakeRowsFromEntry(TdmKanne::TAlusDokAndmed &values, bool interactive, bool repost) override;
    void DeleteForDocument(int resOpt, int dokKlass, int key2, int dokId) override;

    // Writes or replaces the document's one row; 1 when a row was written,
    // 0 when none belongs to the document (no partner, amount 0, or paid at
    // once), in which case the earlier version's rows are gone all the same.
    // The key of the row written comes back in resVId or resLaekId.
    int MakeRows(const TdmKanne::TAlusDokAndmed &values, int &resVId, int &resLaekId);

    // The working side: 1 or 3 the purchases, any other the sales.
    void SetMode(int mode) { FMode = mode; }
    int GetMode() const { return FMode; }
    // A new partner forgets the code and name of the previous one.
    void SetPartner(int partId);
    void SetPartnerInfo(int partId, const QString &kood, const QString &nimi);
    int GetPartner() const { return FPartId; }
    QString PartnerKood() const { return FPartKood; }
    QString PartnerNimi() const { return FPartNimi; }

    // The debt and the receipt an allocation is made between; 0 for none.
    void SetCurrentDebt(int resVId) { FCurrentDebt = resVId; }
    void SetCurrentReceipt(int resLaekId) { FCurrentReceipt = resLaekId; }
    int CurrentDebt() const { return FCurrentDebt; }
    int CurrentReceipt() const { return FCurrentReceipt; }

    // Covers the current debt with the current receipt, or rewrites their
    // allocation when edit is set. The rates turn each amount into the base
    // currency; the two must agree within 0.1. A refused allocation raises
    // its reason and writes nothing.
    void CreateAllocation(
        const QString &selgitus, bool edit, double covered, double used, double debtRate, double receiptRate);
    // Removes the allocation of the current debt and receipt after the
    // user's yes; false when there was none or the user said no.
    bool DeleteAllocation();

    db::Transaction &GetTransaction() { return trReskontraKanne; }

private:
    // Runs the work and finishes it. In a lent transaction its owner
    // finishes it. Otherwise a document's rows (OwnShort) get a transaction
    // of their own, committed at once; the windows' actions (Module) run in
    // the module's transaction, committed retaining. On an error the work is
    // rolled back and the error reaches the caller.
    enum class TUnit { OwnShort, Module };
    template <class F> void InUnitOfWork(TUnit unit, F &&work);

    TdmMainData &Main;
    db::Transaction trReskontraKanne;
    int FMode = 0;
    int FPartId = 0;
    QString FPartKood, FPartNimi;
    int FCurrentDebt = 0;
    int FCurrentReceipt = 0;
};

// Installs the module's maker in the journal-entry modules, so that the
// program's postings write their subledger rows.
void InstallWarehouseSubledger();
