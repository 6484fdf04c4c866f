#pragma once

// "Maksefaili koostamine": the window in which outgoing payments to
// suppliers are put together from the open payables dragged out of the debts
// report, and written as payment files through TMakseKorrExp. The payments
// live only in the window; writing a file moves nothing in the database but
// the payment-document number generator.

#include "common/payments/paymentorderfile.h"
#include "common/shell/mdibaas.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"

#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QMdiArea;
class QMimeData;
class QComboBox;
class QLabel;
class QTableView;
class TDBLookupComboBox;
class TEditBtn;
class TdmTolvarMainData;
class TMakseGridModel;

namespace db
{
class DataSetModel;
}

class TfmMakseFailiKoostamine : public TfmMDIBaas
{
    Q_OBJECT
public:
    // Reads through the main data module's shared building transaction.
    explicit TfmMakseFailiKoostamine(QWidget *owner, TdmTolvarMainData &main);
    ~TfmMakseFailiKoostamine() override;

    void SetRefNumbersSeparately(bool on);
    bool GetRefNumbersSeparately() const;
    // Payments are kept apart by contract; the creator sets it right after
    // construction.
    bool FContractsSeparately = false;

    // --- the lists
    db::MemTable tamPartnerid; // one row per payment
    db::MemTable tamArved; // the documents of the payments
    db::Query quFirPangaKontodLU; // own accounts allowed on invoices
    db::Query quPartnPohiPangaKonto; // the current payment's partner account
    db::Query quPartner; // the current payment's partner

    // --- the controls
    TDBLookupComboBox *dblcbOmaPangaKonto = nullptr;
    TEditBtn *edMakseVaartusPaev = nullptr;
    QWidget *btMakseKorrGen = nullptr; // "Salvesta"
    QComboBox *cbFormaadiValik = nullptr;
    QCheckBox *cbArvedEraldi = nullptr;
    QCheckBox *cbMakseKuupVaartusPaevaks = nullptr;
    QCheckBox *cbMakseVaartusPaevadEraldi = nullptr;
    QCheckBox *cbViiteNrEraldi = nullptr;
    QLabel *lblTasudaKokku = nullptr;
    QTableView *grPartnerid = nullptr;
    QTableView *grArved = nullptr;
    QWidget *panJuhend = nullptr;
    QAction *mnuKustutaMakse = nullptr; // "Eemalda valitud makse"
    QAction *mnuKustutaArve = nullptr; // "Eemalda valitud arve"

    // --- operations
    // Turns dragged report rows into documents and payments.
    void AddDebts(db::DataSet *headerRows, db::DataSet &documentRows, bool wholePartner);
    // Whether the current dragged document is among the documents (all of
    // them while the filter is lifted, else the current payment's).
    bool IsDebtAdded(db::DataSet &documentRows, int partId);
    void RefreshPartnerBankData(bool fromPartner);
    void RecalcPayment();
    // The date in the default value date box, but never before today.
    rtl::TDateTime GetDefaultValueDate();
    void ShowTotal();
    // The chosen own account's PKONTO_ID (0 when none), read afresh.
    int GetOwnAccount(int &bankCode);
    double TotalToPay() const { return FTotalToPay; }

    // --- saving: the checks and the files
    void btMakseKorrGenClick();
    bool WritePaymentFile(int format, int bankCode, int part, bool useIban, QString &resultText, int count,
        int firstNumber, rtl::TDateTime defaultDate, const QString &ownBic, const QString &ownAccount,
        const QString &ownBankCountry);
    // Where the files go instead of the company's payments folder (tests).
    std::optional<TMakseKorrPlace> FilePlace;

    // --- handlers
    void dblcbOmaPangaKontoClick();
    void cbArvedEraldiClick();
    void cbMakseVaartusPaevadEraldiClick();
    void cbMakseKuupVaartusPaevaksClick();
    void mnuKustutaMakseClick();
    void mnuKustutaArveClick();

    QString GetSettingsFile() override;
    void RestoreFormPos() override;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLists();
    // The steps of adding debts to payments.
    struct TPaymentKey;
    bool locatePayment(const TPaymentKey &key, int dateRule);
    void appendPayment(const TPaymentKey &key, const QString &partName, bool hasContract,
        db::DataSet *headerRows, bool separate);
    bool isDebtAddedAnywhere(db::DataSet &rows, int partId);
    void buildControls();
    void refilterDocuments();
    void setPaymentColumnVisible(const QString &field, bool visible);
    void setDocumentColumnVisible(const QString &field, bool visible);
    // The payables report's rows: its own drag format, nothing else.
    bool acceptsDrag(const QMimeData *mime) const;
    void acceptDrop(const QMimeData *mime);
    // The save's checks; false when a message ended it.
    bool saveChecked();

    TdmTolvarMainData *m_main;
    QString FCaption;
    bool FAdding = false;
    bool FUsedSeparateInvoices = false;
    bool FUsedJoinedInvoices = false;
    bool FUsedSeparateDates = false;
    bool FUsedJoinedDates = false;
    bool FUsedSeparateRefs = false;
    bool FUsedJoinedRefs = false;
    double FTotalToPay = 0;
    int FNextPaymentId = 0;
    TMakseGridModel *m_paymentsModel = nullptr;
    TMakseGridModel *m_documentsModel = nullptr;
};

namespace payments
{

// The window as the payables report's "Maksefaili koostamine" opens it:
// contracts kept apart as the report keeps them, references apart, in the
// area (shown alone without one).
TfmMakseFailiKoostamine *OpenPaymentFileWindow(
    TdmTolvarMainData &main, QMdiArea *area, bool contractsSeparately);
// Installs that as the report's command; area gives the main window's area.
void InstallPaymentFileOpener(TdmTolvarMainData &main, std::function<QMdiArea *()> area);

} // namespace payments
