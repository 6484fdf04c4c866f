#pragma once

// "Klientide võlad ja ettemaksud" (kind 1) and "Hankijatele võlad ja
// ettemaksud" (kind 2): the open items of one side of the subledger at a
// date, each with the days to its due date, summed per sub-account (and
// contract) and per currency, the debts split into ageing intervals and the
// prepayments kept apart. The payables' rows can be dragged onto a payment
// window (debtsreportdrag.h).

#include "common/shell/lihtarubaas.h"
#include "common/subledger/debtsreportdata.h"
#include "common/subledger/debtsreportdrag.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QSplitter;
class TEditBtn;
class TfrAruParamsMem;
class TSaveCompList;

namespace db
{
class MemTable;
}

// The report's parameters, remembered under the report's key.
class TfmDebKredVolgAruPar : public QDialog, public subledger::TDebKredVolgParams
{
    Q_OBJECT
public:
    TfmDebKredVolgAruPar(QWidget *owner, const QString &key, const QString &caption);
    ~TfmDebKredVolgAruPar() override;

    TEditBtn *edALLKONTO_NR = nullptr; // "Allkonto:"
    TEditBtn *edLEPING_ID = nullptr; // "Leping:"
    QGroupBox *rgrGrupeeri = nullptr; // "(ei)", "Allkonto", "Allkonto + Leping"
    QCheckBox *cbSEO_ARVE_ID = nullptr; // "Arveviited eraldi"
    QCheckBox *cbSEO_LEPING_ID = nullptr; // "Lepingud eraldi"
    QCheckBox *cbKANDEREAD_ERALDI = nullptr; // "Kanderead eraldi"
    QLineEdit *edKontod = nullptr;
    TEditBtn *ed_P_KUUP_LOPP = nullptr; // "Kuupäev:"
    QGroupBox *rgrNaitaSaldod = nullptr; // "(kõik)", "Positiivsed", "Mittenullised", "Negatiivsed"
    QLineEdit *edMurdePaevad = nullptr;
    TfrAruParamsMem *frAruParamsMem1 = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    QString GetParamsKey() const { return m_key; }
    QString GetSettingsFile() const;
    // From the list of key=value lines, else from the settings file.
    void LoadParams(QStringList *list = nullptr);
    void SaveParams(QStringList *list = nullptr);
    TSaveCompList *SaveCompList() const { return m_controls.get(); }

    // The index of the checked button of a radio group; -1 when none.
    static int GroupIndex(const QGroupBox *group);
    static void SetGroupIndex(QGroupBox *group, int index);

    void rgrGrupeeriClick();
    void edALLKONTO_NRBtnClick();
    void edLEPING_IDBtnClick();
    // Takes the values; a value that is not taken keeps the dialog open.
    void btOkClick();

    void accept() override; // Enter: as OK

private:
    QString m_key;
    std::unique_ptr<TSaveCompList> m_controls;
};

class TfmDebKredVolgEtteAru : public TfmLihtAruBaas, public subledger::TDebKredVolgParams
{
    Q_OBJECT
public:
    TfmDebKredVolgEtteAru(QWidget *owner, int kind, const QString &caption);
    ~TfmDebKredVolgEtteAru() override;

    QString FCaption;
    QDate FAruKuup; // the date the days are counted against
    int FKontoListiNr = 0; // the account list in TEMP_D_K_VOLG_REF_K; 0 none
    bool FMaksefail = false; // rows may be dragged to a payment
    bool FTaitmisel = false; // the memory tables are being filled
    QString FViimasedMurdePaevad;

    db::Query *quAruRead = nullptr; // the base's report query
    std::unique_ptr<db::MemTable> tamAruRead; // the open items
    std::unique_ptr<db::MemTable> tamAruPais; // per sub-account and currency (and contract)
    std::unique_ptr<db::MemTable> tamKokku; // per currency

    QSplitter *splAruRead = nullptr;
    QWidget *panAruRead = nullptr;
    QTableView *dgrAruRead = nullptr;
    QTableView *dgrAruKokku = nullptr;
    QAction *mnuLooMakseFailSep = nullptr;
    QAction *mnuLooMakseFail = nullptr; // "Maksefaili koostamine"

    // The ageing columns of the break days on the totals and header rows.
    void BuildColumns(const QString &breakDays);
    const subledger::TAgeingLayout &AgeingLayout() const { return m_layout; }
    // The memory tables from the rows query just opened.
    void FillReport();

    // What a drag from the grid carries: with grouping, the header grid
    // gives all items of its current row and the row itself, the rows grid
    // its current item; without grouping the main grid its current item.
    subledger::TDraggedDebts DragPayload(QTableView *grid) const;

    bool PrepareExport(TBaasTxtExport &exporter) override;
    void Refresh() override;
    db::Query *GetReportQuery() override;
    void BuildSql(QStringList &sql) override;
    void SetParams() override;
    bool CanSortBy(QTableView *grid, const QString &field) override;
    bool SortByPosition(QTableView *grid, const QString &field) override;
    void FormClose() override;

    void quAruReadBeforeOpen();
    void tamAruPaisAfterScroll();
    bool tamAruPaisFilterRecord(db::DataSet &ds);
    bool tamAruReadFilterRecord(db::DataSet &ds);
    void dgrAruReadDblClick(QTableView *grid);
    void mnuLooMakseFailClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTables();
    void buildGrids();
    void applyAgeing(db::MemTable &table);
    void applyLayoutVisibility();
    void reapplyRowsFilter();
    void sortRows(int column);

    subledger::TAgeingLayout m_layout;
    db::DataSetModel *m_rowsModel = nullptr;
    db::DataSetModel *m_totalsModel = nullptr;
    QPointer<QTableView> m_dragGrid;
    QPoint m_dragStart;
    bool m_dragging = false;
};

namespace subledger
{

// The report key of a side: "DEB_VOLG_ETTE_ARU" for 1, "KRE_VOLG_ETTE_ARU" for 2.
QString DebtsReportKey(int kind);

// The report as the main window's commands open it: the dialog under the
// caption (its hot-key mark dropped), then the window filled and put into
// the area (shown alone without one). None when the dialog is cancelled; an
// error while the window is being made frees it and reaches the caller.
TfmDebKredVolgEtteAru *RunDebtsReport(
    int kind, const QString &caption, QMdiArea *area, QWidget *owner = nullptr);

// "Maksefaili koostamine" of the payables: the payment-file window, with
// contracts apart as the report keeps them. The payment windows install it;
// until then the command answers "Maksefaili koostamine ei ole saadaval".
using TPaymentFileOpener = std::function<void(bool contractsSeparately)>;
void SetPaymentFileOpener(TPaymentFileOpener opener);

} // namespace subledger
