#pragma once

// The purchase and sales subledger window "Reskontra" and its filter: the
// heads of a subledger module (one per account, partner and currency), the
// totals per currency and the open-item rows of the current head, with the
// commands that open an item's entry, move debts to the problem account and
// charge late interest. The module is in subledgerdata.h, the print in
// subledgerprint.h.

#include "common/reportfilters/filters.h"
#include "common/shell/mdibaas.h"

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QSplitter;
class QTableView;
class TdmOMResBaas;

namespace db
{
class DataSet;
class DataSetModel;
}

namespace subledger
{

// A grid over a dataset whose cursor is the dataset's current row, so that
// a detail grid follows the row chosen in it.
class TSubledgerGrid : public QObject
{
    Q_OBJECT
public:
    TSubledgerGrid(QTableView *view, QObject *parent = nullptr);
    void SetDataSet(db::DataSet *dataSet);
    db::DataSet *DataSet() const;

private:
    QTableView *m_view;
    db::DataSetModel *m_model;
};

} // namespace subledger

class TfmOMReskontra : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmOMReskontra(QWidget *owner = nullptr);
    TfmOMReskontra(QWidget *owner, TdmOMResBaas *dataModule);
    ~TfmOMReskontra() override;

    QWidget *Panel1 = nullptr;
    QLabel *lbKuupaev = nullptr;
    QLabel *lbKonto = nullptr;
    QLabel *lbAllkonto = nullptr;
    QLabel *lbArve = nullptr;
    QLabel *lbValuuta = nullptr;
    QLabel *lbRefEraldi = nullptr;
    QLabel *lbValEraldi = nullptr;
    QSplitter *Splitter1 = nullptr;
    QWidget *panPais = nullptr;
    QSplitter *splPaisKokku = nullptr;
    QTableView *grPais = nullptr;
    QTableView *grAruPaisKokku = nullptr;
    QTableView *grRead = nullptr;
    subledger::TSubledgerGrid *dsPais = nullptr;
    subledger::TSubledgerGrid *dsKokku = nullptr;
    subledger::TSubledgerGrid *dsRead = nullptr;

    QMenu *Probleemsed1 = nullptr;
    QAction *Kannavalitudvlgprobleemseks1 = nullptr;
    QAction *Kannapartnerprobleemseks1 = nullptr;
    QAction *Kannakikprobleemseks1 = nullptr;
    QMenu *mnuArvutaViivised = nullptr;
    QAction *mnuViivisValitudVolale = nullptr;
    QAction *mnuViivisValitudPartnerile = nullptr;
    QAction *mnuViivisKoigile = nullptr;
    QAction *Avakanne1 = nullptr;

    TdmOMResBaas *DataModule() const { return m_dm.get(); }

    // --- virtual operations the window adds
    // Takes the module over and binds the grids, labels and menus to it; a
    // module shown before gives back its rows' change handling.
    virtual void SetDataModule(TdmOMResBaas *dataModule);
    virtual void AvaKanne();

    void SetCaption(const QString &text);

    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    void RestoreFormPos() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    void Refresh() override;
    void FormClose() override;
    QString GetDokTyyp() override;
    bool AskCopies() override;

    // The menu commands.
    void Kannavalitudvlgprobleemseks1Click();
    void Kannapartnerprobleemseks1Click();
    void Kannakikprobleemseks1Click();
    void mnuViivisValitudVolaleClick();
    void mnuViivisValitudPartnerileClick();
    void mnuViivisKoigileClick();

protected:
    // The current row moved: the menus follow it.
    virtual void RowChanged();
    // Runs a command on the module with the SQL-wait cursor.
    void runOnModule(const std::function<void(TdmOMResBaas &)> &command);

private:
    void build();
    void unbindModule();

    std::unique_ptr<TdmOMResBaas> m_dm;
    int m_rowObserver = 0;
};

// "Ostureskontra tingimused", "Müügireskontra tingimused".
class TfmOMResFil : public TfmBaasFilAkVal
{
    Q_OBJECT
public:
    explicit TfmOMResFil(QWidget *owner);
    TfmOMResFil(QWidget *owner, const QString &caption);
    TfmOMResFil(QWidget *owner, const QString &entryName, const QString &caption);

    QLabel *lbValKuni = nullptr; // "kuni"
    QLineEdit *ed_P_VAL_KUNI = nullptr;
    QPushButton *btOtsiValKuni = nullptr;
    QLabel *lbArve = nullptr; // "Arve:"
    QLabel *lbArveKuni = nullptr; // "kuni"
    QLineEdit *ed_P_ARVE_ALG = nullptr;
    QPushButton *btOtsiArveAlg = nullptr;
    QLineEdit *ed_P_ARVE_LOPP = nullptr;
    QPushButton *btOtsiArveLopp = nullptr;
    QCheckBox *cbArvedEraldi = nullptr;
    QCheckBox *cbLepingudEraldi = nullptr;
    QCheckBox *cbValEraldi = nullptr; // hidden, on
    QGroupBox *rgSorteeri = nullptr;
    QGroupBox *rgValik = nullptr;

    int SorteeriIndex() const;
    int ValikIndex() const;
    void SetValikIndex(int index);

    // Copies the conditions into a module's selection (the rows' period
    // included).
    void FillModule(TdmOMResBaas &module) const;

    void RegisterParamControls() override;
    bool UsesEsitusValuuta() override;

    void btOtsiArveAlgClick();
    void btOtsiArveLoppClick();
    void cbArvedEraldiClick();

protected:
    TfmOMResFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);

private:
    void chooseReference(QLineEdit *edit);
};
