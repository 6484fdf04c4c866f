#pragma once

// "Võlas müügitellimused" and "Võlas ostutellimused": what customers (or
// suppliers) ordered, what was delivered against the orders, what is still
// owed, and the stock of a chosen warehouse, per partner (optionally per
// delivery place and per order) and article. Customer orders are followed
// row by row (a delivery row names the order row it fulfils); purchase
// orders as sums per supplier and article. The customer window turns what
// the stock covers into delivery documents through the order run.

#include "common/shell/mdibaas.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "warehouse/channels/orders/orderrun.h"

#include <QHash>
#include <QString>

#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTableView;
class TEditBtn;
class TLaduFrame;

namespace db
{
class Database;
class DataSetModel;
} // namespace db

class TfmVolasTellimused : public TfmMDIBaas, public warehouse::TOrderDocumentRun
{
    Q_OBJECT
public:
    // The order kinds of the window: TEH_LIIK.TELL_OPT of the orders.
    enum { KindSales = 1, KindPurchase = 3 };

    // Without a database the window works on the open company's.
    TfmVolasTellimused(QWidget *owner, int kind, db::Database *company = nullptr);
    ~TfmVolasTellimused() override;

    int Kind() const { return m_kind; }
    // Deliveries name their order row (sales); otherwise they count as sums.
    bool RowLinked() const { return m_rowLinked; }

    // --- components
    QLabel *lbPartner = nullptr;
    TEditBtn *edPartner = nullptr;
    TEditBtn *edArtHankija = nullptr;
    TEditBtn *edLadu = nullptr;
    QGroupBox *rgrGrupeeriPartArt = nullptr;
    QRadioButton *rbPartArt = nullptr, *rbArtPart = nullptr;
    QCheckBox *cbTarnekohadEraldi = nullptr;
    QCheckBox *cbAinultPositiivsed = nullptr;
    QCheckBox *cbTellimusedEraldi = nullptr;
    QCheckBox *cbLubaOsitiTarne = nullptr;
    QPushButton *btOtsi = nullptr, *btPuhasta = nullptr;
    QWidget *panArved = nullptr, *panOsiti = nullptr, *panAva = nullptr;
    QPushButton *btArvedKoigile = nullptr, *btArvePartnerile = nullptr, *btAvaTellimus = nullptr;
    QSplitter *Splitter1 = nullptr, *Splitter2 = nullptr;
    QTableView *dgrUlemine = nullptr, *dgrKeskmine = nullptr, *dgrAruRead = nullptr;

    db::Transaction trVolas;
    db::Query quAruanne; // the summary, one row per group; closed once the lists are built
    db::Query quAruRead; // the open order rows of the lower list's current row
    db::MemTable tamPartnerid;
    db::MemTable tamArtiklid;
    db::MemTable tamArtLaoJaagid; // the stock ledger of a document run

    // --- the state of the last search
    int LaduId() const { return m_ladu; }
    bool ArticleFirst() const { return m_artFirst; }
    bool PlacesApart() const { return m_places; }
    bool OrdersApart() const { return m_orders; }
    bool ShelfShown() const { return m_shelf; }
    // The list shown above and the one under it.
    db::MemTable &Upper() { return m_artFirst ? tamArtiklid : tamPartnerid; }
    db::MemTable &Lower() { return m_artFirst ? tamPartnerid : tamArtiklid; }

    // Builds the summary and order-row queries from the filters and builds
    // the lists. Raises for a filter that is not a whole number.
    void BuildQuery();
    // Reopens the order rows of the lower list's current row.
    void OpenOrderRows();

    // --- the stock ledger of a run
    // What is left of the article's stock for the run, at most wanted.
    double AvailableQuantity(const QString &artId, double wanted);
    void UseQuantity(const QString &artId, double quantity);
    // What the document being made took: kept (off the stock) or given back.
    void SettleUsedQuantities(bool kept);
    // Whether the current partner gets a document: with partial delivery
    // some open order row has stock left; without it, what every article
    // row owes is covered by the stock left for the run.
    bool HasDeliverableRows();

    // --- the base's operations
    QString GetFormKey() override;
    QString GetSettingsFile() override;
    void RestoreFormPos() override;
    void Refresh() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    void Print(int copies) override;
    void Preview() override;

    // --- handlers
    void btOtsiClick() { BuildQuery(); }
    void btPuhastaClick();
    void edPartnerBtnClick(TEditBtn *edit);
    void rgrGrupeeriPartArtChange();
    void dgrAruReadDblClick(QTableView *grid);
    void btArvedKoigileClick() { StartDocumentRun(true); }
    void btArvePartnerileClick() { StartDocumentRun(false); }
    // Enter without modifier keys in a filter searches.
    void UpdateFilterOnKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // --- the run's part
    bool CanStartRun() override;
    bool HasRows() override { return HasDeliverableRows(); }
    void GoToFirst(bool allPartners) override;
    bool GoToNext() override;
    db::Transaction &RunTransaction() override { return trVolas; }
    void FillHead(warehouse::TdmLDokDesktop &module) override;
    void AddRows(warehouse::TdmLDokDesktop &module) override;
    void CheckBeforeConfirm(warehouse::TdmLDokDesktop &module) override;
    void SettleUsed(bool kept) override { SettleUsedQuantities(kept); }
    int CurrentPartnerId() override;
    QString CurrentPartnerName() override;
    void RefreshAfterRun() override { Refresh(); }

private:
    struct TOrderRow {
        QString ArtId, Yhik, LisaStr, ValKood;
        int HeadId = 0, ReaNum = 0;
        double Volg = 0, HindVal = 0;
        QVariant Soodustus;
    };

    void build();
    void defineLists();
    void quAruanneAfterOpen();
    struct TReportRow;
    TReportRow readReportRow() const;
    void addPartnerRow(
        const TReportRow &row, QHash<QString, int> &partners, bool &hasReference, bool &hasDeadline);
    void addArticleRow(const TReportRow &row, QHash<QString, int> &articles);
    void addLedgerRow(const TReportRow &row, QHash<QString, int> &stock);
    void showListColumns(bool hasReference, bool hasDeadline);
    void labelLists();
    void filterLower();
    void upperMoved();
    void lowerMoved();
    void enableButtons();
    void fillAggregateDates();
    // The open order rows of the current partner, article rows in list
    // order and order rows in theirs; the lists stand where they stood.
    std::vector<TOrderRow> partnerOrderRows();
    int ledgerRow(const QString &artId);
    double warehouseStock(const QString &artId);
    QString buildSalesQuery(const QString &partner, const QString &supplier) const;
    QString buildPurchaseQuery(const QString &partner, const QString &supplier) const;

    int m_kind;
    bool m_rowLinked;
    int m_ladu = -1;
    bool m_artFirst = false, m_places = false, m_orders = false, m_positive = false, m_shelf = false;
    bool m_filling = false;
    bool m_partialOk = false;
    bool m_built = false; // a query was built
    QString m_partner, m_supplier; // the filters of the last search
    int m_partnerObserver = 0, m_articleObserver = 0;
    db::DataSetModel *m_upperModel = nullptr, *m_lowerModel = nullptr, *m_rowsModel = nullptr;
};

namespace warehouse
{

// The main window's "Võlas müügitellimused" (kind 1) and "Võlas
// ostutellimused" (kind 3): the one window of the kind, made when there is
// none, in front.
TfmVolasTellimused *ShowVolasTellimused(TLaduFrame &main, int kind);
// The open window of the kind; null when there is none.
TfmVolasTellimused *VolasTellimused(int kind);

} // namespace warehouse
