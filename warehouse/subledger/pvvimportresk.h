#pragma once

// The warehouse program's bank-statement window: the statement table of the
// payments library with the subledger's filters, and the rows posted into the
// warehouse subledger as receipts and payments (or debts) of the partner
// that the bank's name or the reference number leads to.

#include "common/journal/kanne.h"
#include "common/payments/pvvtable.h"

#include <QString>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class TdmReskontraKanne;

namespace db
{
class DataSet;
class Transaction;
} // namespace db

namespace warehouse
{

// The sub-account of the statement's partner: the invoice of the reference
// number first, then a learnt name mapping (asked about until it has been
// confirmed often enough), then the partner's sub-account found or made from
// the name, which is learnt as a new mapping. 0 when none. Runs in the
// transaction given; its owner commits.
int FindStatementSubAccount(db::Transaction &tr, const QString &name, const QString &reference);
// The partner linked to that sub-account in group 1; 0 when none.
int FindStatementPartner(db::Transaction &tr, const QString &name, const QString &reference);

// The subledger record of the current statement row; false when the row has
// no partner name or no partner was found or chosen.
bool FillStatementRecord(db::DataSet &rows, db::Transaction &tr, TdmKanne::TAlusDokAndmed &values);

// Posts the current statement row into the subledger: true when it needs no
// posting or was posted. The subledger row and the statement row's keys and
// mark are written in the list's transaction and committed together, so a
// failure leaves neither and posting again cannot make a second row.
bool PostStatementRow(db::DataSet &rows, db::Transaction &tr, TdmReskontraKanne &module);

} // namespace warehouse

// "Pangaväljavõtete impordi vahetabel" of the warehouse program.
class TfmPvvImportResk : public TfmPvvImportBaas
{
    Q_OBJECT
public:
    TfmPvvImportResk(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmPvvImportResk() override;

    QGroupBox *rgNaitaReskonteeritus = nullptr; // "Näita"
    QGroupBox *rgrVajaReskonteerida = nullptr; // "Vaja reskontrasse kanda"
    QCheckBox *cbAinultReskontraRead = nullptr;
    QPushButton *btKannaResk1 = nullptr;
    QPushButton *btKannaReskKoik = nullptr;
    QPushButton *btMargiVajaResonteerida = nullptr;

    void RegisterSortSettings() override;
    void ClearSearch() override;
    int GetSubledgerLinkFilter() override;
    int GetSubledgerNeedFilter() override;
    bool SubledgerRowsOnly() override;
    // Also refused while an entry import of this run has its session open.
    bool ImportBlocked(bool showReason) override;
    void UpdateButtons() override;

    // The window's subledger module, made at the first posting.
    TdmReskontraKanne &GetModule();
    bool PostRow();
    // "Reskontrasse" (tag 0) and "Kõik reskontrasse" (tag 1).
    void btKannaReskClick(int tag);

private:
    void build();
    TdmReskontraKanne *m_module = nullptr;
};

namespace warehouse
{

// Watches the entry imports that the statement table starts, so that a
// second one is refused while a session is open. Once, as the program starts.
void WatchStatementImports();

} // namespace warehouse
