#pragma once

// "Veebipoe tellimused": the orders that the web shop's back end writes into
// the company database, with their rows and payments; an order becomes a
// goods issue or a prepayment notice shown in a document window, and the
// order records that document, and its new state, only once the document is
// confirmed there. The window writes nothing of an order but its two
// document links, its state and its reference number, each at once, in a
// transaction of its own that never waits for the back end's locks.

#include "common/shell/mdibaas.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class TEditBtn;
class TfmLDokMDI;
class TLaduFrame;

namespace db
{
class Database;
class DataSetModel;
} // namespace db

namespace warehouse
{
class TdmLDokDesktop;
}

class TfmVeebiPoeTellimused : public TfmMDIBaas
{
    Q_OBJECT
public:
    // Without a database the window works on the open company's.
    explicit TfmVeebiPoeTellimused(QWidget *owner = nullptr, db::Database *company = nullptr);
    ~TfmVeebiPoeTellimused() override;

    // The two documents an order makes, as the pending kind and the state a
    // confirmed one gives the order.
    enum TOrderDocKind : int { odkPrepayment = 1, odkGoodsIssue = 2 };

    // --- components
    QLabel *lbPartner = nullptr, *lbKuupaev = nullptr, *lbSeisund = nullptr, *lbMakstud = nullptr,
           *lbViitenr = nullptr;
    TEditBtn *edPartner = nullptr;
    QLineEdit *edKuupaev = nullptr;
    QComboBox *cbSeisund = nullptr;
    QComboBox *cbMakstud = nullptr;
    QLineEdit *edViitenr = nullptr;
    QPushButton *btOtsi = nullptr, *btPuhasta = nullptr;
    QSplitter *Splitter1 = nullptr;
    QTableView *grTellimused = nullptr;
    QTabWidget *pcDetail = nullptr;
    QTableView *grRead = nullptr, *grMaksed = nullptr;
    QPushButton *btKaubaValjastus = nullptr, *btEttemaksuTeade = nullptr, *btAraJaanud = nullptr,
                *btEttemaksLaekunud = nullptr;

    db::Transaction trTellimused;
    db::Query quTellimused; // the orders
    db::Query quRead; // rows of the current order
    db::Query quKM; // its VAT groups, never shown
    db::Query quMaksed; // its payments

    // --- operations
    // Builds the orders' query from the filters and opens it; typed values
    // are bound or pass through the filter translator.
    void RunOrderQuery();
    // Buttons, captions and hints from the current order.
    void UpdateButtons();
    // Makes the order's document; its head id, 0 on failure. With error
    // given, a failure's text goes there instead of a box. With refNr given,
    // an order without a reference number gets the document's own there.
    int MakeOrderDocument(bool confirmAtOnce, QString *refNr, QString *error, bool prepayment);
    // Writes the order's state and, for a document id above 0, its link of
    // the kind, and a reference number into an order that has none.
    void SetOrderState(int kind, int docId, const QString &refNr);
    void LinkedWindowNotify(QWidget *sender, int code) override;

    // The document being made for an order, until its window reports.
    int PendingKind() const { return m_pendingKind; }
    int PendingHeadId() const { return m_pendingHeadId; }
    int PendingOrderId() const { return m_pendingOrderId; }
    TfmLDokMDI *PendingWindow() const { return m_pendingWindow; }

    // --- the base's operations
    QString GetFormKey() override;
    QString GetSettingsFile() override;
    void RestoreFormPos() override;
    void Refresh() override;

    // --- handlers
    void btOtsiClick() { RunOrderQuery(); }
    void btPuhastaClick();
    void edPartnerBtnClick();
    void btKaubaValjastusClick() { makeOrOpen(false); }
    void btEttemaksuTeadeClick() { makeOrOpen(true); }
    void btAraJaanudClick();
    void btEttemaksLaekunudClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TOrderLink {
        int HeadId = 0;
        bool Exists = false;
    };
    void build();
    void quTellimusedAfterOpen();
    void quTellimusedBeforeClose();
    void makeOrOpen(bool prepayment);
    // The link of the kind as the database holds it now, and whether its
    // document still lives.
    TOrderLink currentLink(int orderId, bool prepayment);
    void fillDocument(
        warehouse::TdmLDokDesktop &doc, bool prepayment, bool withVat, bool fieldByField, QString *refNr);
    void fillDocumentHead(warehouse::TdmLDokDesktop &doc, bool prepayment, QString *refNr);
    void fillDocumentRows(warehouse::TdmLDokDesktop &doc, bool withVat, bool fieldByField);
    void writeOrderState(int orderId, int kind, int docId, const QString &refNr);
    // Re-reads the orders and stands on the order again.
    void reloadOn(int orderId);
    void clearPending();

    QString m_baseSql;
    int m_pendingKind = 0;
    int m_pendingHeadId = 0;
    int m_pendingOrderId = 0;
    QPointer<TfmLDokMDI> m_pendingWindow;
    db::DataSetModel *m_orders = nullptr;
    db::DataSetModel *m_rows = nullptr;
    db::DataSetModel *m_payments = nullptr;
};

namespace warehouse
{

// Shows the module's document in a document window linked to the calling
// window, which stays disabled until the document window reports. On a
// failure nothing is left of the window; the module stays the caller's.
TfmLDokMDI *OpenLDokWindowLinked(TfmMDIBaas &caller, TdmLDokDesktop *module, int mode);

// The main window's "Veebipoe tellimused": the one window, made when there
// is none, in front, in the window state of the active MDI child.
TfmVeebiPoeTellimused *ShowVeebiPoeTellimused(TLaduFrame &main);

} // namespace warehouse
