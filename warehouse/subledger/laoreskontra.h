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
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QString>

#include <functional>

class TdmMainData;

// What the module asks of the window that shows its lists; the subledger
// windows implement it, so that the module needs none of them.
class IReskontraForm
{
public:
    virtual ~IReskontraForm() = default;
    virtual void UpdateControls() = 0;
    virtual void PartnerChanged() = 0;
    virtual void AfterPosting() = 0;
    virtual void ShowForm() = 0;
};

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
    // While a list is open its current row is the current one.
    void SetCurrentDebt(int resVId) { FCurrentDebt = resVId; }
    void SetCurrentReceipt(int resLaekId) { FCurrentReceipt = resLaekId; }
    int CurrentDebt() const;
    int CurrentReceipt() const;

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

    // --- the lists the subledger windows show
    // The parts of Open: debts, receipts, allocations, partners.
    enum { PartDebts = 1, PartReceipts = 2, PartAllocations = 4, PartPartners = 8 };
    struct TFilters {
        bool onlyUncovered = false;
        bool onlyDue = false;
        bool onlyFree = false;
        int partId = 0;
        QString kood, nimi;
        bool partnersWithDebt = false;
        bool partnersWithFree = false;
        int debtId = 0;
        int receiptId = 0;
        QString valKood;
    };
    // Opens the parts asked for with these filters, which are remembered;
    // the partner list then holds every partner when allPartners is set
    // (for typing in opening balances). The first partner becomes current.
    virtual void Open(int parts, const TFilters &filters, bool allPartners = false);
    // Open with the remembered filters.
    virtual void Reopen(int parts);
    // Open with three list filters changed and the others remembered.
    virtual void ReopenFiltered(int parts, bool onlyUncovered, bool onlyDue, bool onlyFree);
    const TFilters &Filters() const { return FFilters; }

    // Which list drives the allocation list: 1 the debts, 2 the receipts,
    // 0 and 3 both.
    void SetKumb(int kumb) { FKumb = kumb; }
    int GetKumb() const { return FKumb; }
    // Sets the driving list and shows its allocations; nothing while the
    // module opens or locates. A value other than 1, 2 or 3 is refused.
    void SelectDrivingList(int kumb);
    // Moves the other list to the current allocation's counterpart.
    void LocateCounterpart();

    // The window that shows the lists. Attaching one where none was takes a
    // holder, detaching gives it back (which may free the module).
    void SetForm(IReskontraForm *form);
    IReskontraForm *GetForm() const { return FForm; }
    // Called at the end of every Open.
    using TAfterOpenHook = std::function<void()>;
    void SetAfterOpenHook(const void *owner, TAfterOpenHook hook);
    const void *GetAfterOpenHookOwner() const { return FHookOwner; }
    bool Opening() const { return FOpening; }

    // A debt or receipt of the lists deleted by the user; the other list
    // and the allocations follow.
    void DeleteCurrentDebt();
    void DeleteCurrentReceipt();
    // A debt or receipt typed in is stored; the lists follow.
    void PostDebt();
    void PostReceipt();

    db::Query quFirmad, quResVolad, quResLaekumised, quResjagunemised;

    // The window that MakeRows shows when it is asked to, made by the
    // windows' library.
    static std::function<IReskontraForm *(TdmReskontraKanne &)> OnePartnerWindowMaker;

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
    int FKumb = 0;
    TFilters FFilters;
    IReskontraForm *FForm = nullptr;
    const void *FHookOwner = nullptr;
    TAfterOpenHook FAfterOpen;
    bool FOpening = false;
    bool FLocating = false;

    void buildLists();
    void openAllocations();
    // After a change: the debts and receipts show their new remainders at
    // the rows they stood on, the allocations follow.
    void refreshAfterChange();
    void afterOpenNotify();
    void replaceSql(db::Query &q, const QString &sql);
};

// Installs the module's maker in the journal-entry modules, so that the
// program's postings write their subledger rows.
void InstallWarehouseSubledger();
