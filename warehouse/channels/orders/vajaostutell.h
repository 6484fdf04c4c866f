#pragma once

// "Vajalikud ostutellimused": for every stocked article, how much must be
// ordered from its main supplier so that the stock covers its minimum and
// the open customer orders once the open purchase orders arrive, rounded up
// to the supplier's minimum order and order multiple; listed per supplier,
// and made into purchase orders, one per supplier, by the order windows'
// document run.

#include "common/shell/mdibaas.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class TEditBtn;
class TLaduFrame;

namespace db
{
class DataSetModel;
}

namespace warehouse
{
class TOrderDocumentRun;
}

class TfmVajaOstuTell : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmVajaOstuTell(QWidget *owner = nullptr);
    ~TfmVajaOstuTell() override;

    // --- components
    QLabel *lbArtHankija = nullptr;
    TEditBtn *edArtHankija = nullptr;
    QCheckBox *cbAinultTellimistVajavad = nullptr;
    QPushButton *btOtsi = nullptr;
    QPushButton *btPuhasta = nullptr;
    QSplitter *Splitter1 = nullptr;
    QTableView *dgrPartnerid = nullptr;
    QTableView *dgrArtiklid = nullptr;
    QPushButton *btArvedKoigile = nullptr; // "Tellimus kõigile"
    QPushButton *btArvePartnerile = nullptr; // "Tellimus ühele"

    // The finder and the run's kind list read on it.
    db::Transaction trVajaOstu;
    // One row per main supplier and article, with the calculated need and
    // order quantity.
    db::Query quAruanne;
    db::MemTable tamPartnerid;
    db::MemTable tamArtiklid;

    // Whether a sales delivery counts only with the order row it names.
    bool SalesRowLinked = true;

    // The need of an article and the quantity to order of it, as the query
    // rows get them: empty values count as 0; the order quantity is 0 when
    // nothing is needed.
    struct TNeed {
        double MinKogus = 0; // the article's own minimum; NaN: none
        double MinKogusAlk = 0; // the sum of the per-warehouse minimums
        double MTellVolg = 0, OTellVolg = 0, LaoJaak = 0;
        double MinTellimus = 0, TellKordsuseKogus = 0;
    };
    static double NeededQuantity(const TNeed &need);
    static double OrderQuantity(double needed, double minTellimus, double tellKordsuseKogus);

    void BuildQuery();
    // Whether the current supplier has an article to order.
    bool HasOrderRows();
    // A document window of the run is gone, leaving that head id.
    void OnDocumentMade(int headId);
    warehouse::TOrderDocumentRun &Run() const { return *m_run; }

    // --- the base's operations
    QString GetFormKey() override;
    QString GetSettingsFile() override;
    void RestoreFormPos() override;
    void Refresh() override;

    // --- handlers
    void btOtsiClick() { BuildQuery(); }
    void btPuhastaClick();
    void edPartnerBtnClick();
    void btArvedKoigileClick();
    void btArvePartnerileClick();
    void UpdateFilterOnKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void quAruanneCalcFields(db::DataSet &ds);
    void quAruanneAfterOpen();
    void applySupplierFilter();
    void applyArticleFilter();
    void enableButtons();

    std::unique_ptr<warehouse::TOrderDocumentRun> m_run;
    db::DataSetModel *m_suppliers = nullptr;
    db::DataSetModel *m_articles = nullptr;
    bool m_filling = false;
    bool m_onlyNeeded = false;
    bool m_built = false;
};

namespace warehouse
{

// The main window's "Vajalikud ostutellimused": the one window, made when
// there is none, in front.
TfmVajaOstuTell *ShowVajaOstuTell(TLaduFrame &main);
// The window while it lives (the main window's fmVajaOstuTell).
TfmVajaOstuTell *VajaOstuTellWindow();

} // namespace warehouse
