#pragma once

// The turnover sheet "Käibeandmik": per account of a period the opening
// balance, the debit and credit turnover, the period and closing balances,
// with the entry rows of the chosen account below and the totals over all
// accounts under them.

#include "common/ledger/generalledger.h"
#include "common/ledger/turnoverdata.h"

#include <QStringList>

class QTableView;
class TfmDetPrint;

// "Käibeandmik": the accounts above, the rows of the current account below,
// the totals under them.
class TfmKaibmik : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmKaibmik(QWidget *owner = nullptr);
    ~TfmKaibmik() override;

    QSize sizeHint() const override;

    QLabel *lbKuupaev = nullptr;
    QLabel *lbKonto = nullptr;
    QLabel *lbAllkonto = nullptr;
    QLabel *lbProjekt = nullptr;
    QLabel *lbValuuta = nullptr;
    QLabel *lbLeping = nullptr;
    QLabel *lbRiik = nullptr;
    QLabel *lbKMKood = nullptr;
    QLabel *lblRRmtpFilt = nullptr;
    QLabel *lbPVKlass = nullptr;
    QLabel *lbOBJKL = nullptr;
    QLabel *lbOMAKAPIT = nullptr;
    QLabel *lbTEGEVUSALA = nullptr;
    QLabel *lbEMTAK = nullptr;
    QLabel *lbEsitusVal = nullptr;
    QTableView *grHead = nullptr;
    QTableView *grRead = nullptr;
    ledger::TLedgerGrid *dsKaibmikPais = nullptr;
    ledger::TLedgerGrid *dsKaibmikRead = nullptr;
    QLabel *lbASKokku = nullptr;
    QLabel *lbDSum = nullptr;
    QLabel *lbKSum = nullptr;
    QLabel *lbPSKokku = nullptr;
    QLabel *lbLSKokku = nullptr;
    QLabel *lbASPluss = nullptr;
    QLabel *lbPSPluss = nullptr;
    QLabel *lbLSPluss = nullptr;
    QLabel *lbASMiinus = nullptr;
    QLabel *lbPSMiinus = nullptr;
    QLabel *lbLSMiinus = nullptr;
    QAction *mnuAvaKanne = nullptr;

    // The period balances are checked to sum to zero only for a sheet of
    // the whole ledger: a period and nothing else.
    bool CheckBalance = false;
    // The "Miinus" totals are magnitudes.
    double ASPluss = 0;
    double ASMiinus = 0;
    double PSPluss = 0;
    double PSMiinus = 0;
    double LSPluss = 0;
    double LSMiinus = 0;
    double DSum = 0;
    double KSum = 0;

    TdmKaibmik *DataModule() const { return m_dm.get(); }

    // Takes the module over, binds the grids, restates the filter and
    // decides CheckBalance; null only lets the module go.
    virtual void SetData(TdmKaibmik *dataModule);
    // A further grid to export after the rows, with its title.
    virtual QTableView *GetExtraGrid(QString &title);
    virtual void OpenCurrentEntry();

    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    bool PrepareExport(TTxtExporter &exporter) override;
    bool ExportPdf(const QString &fileName, bool forMail) override;
    void Refresh() override;
    void FormClose() override;
    QString GetDokTyyp() override;
    QString GetTehLiik() override;
    bool AskCopies() override;

protected:
    // The print setup the reports are made from.
    virtual std::unique_ptr<TfmDetPrint> NewPrintSetup();
    // The report the setup chose, bound to the module.
    virtual std::unique_ptr<TfmBaasQReport> NewReport(TfmDetPrint &setup);
    // Enables what a summary print left disabled.
    virtual void EnableAfterPrint();
    // Closes the rows (and in a derived sheet the further detail) before
    // the accounts run again, and opens them after.
    virtual void CloseDetails();
    virtual void OpenDetails();

    QVBoxLayout *m_gridsLayout = nullptr;
    class QSplitter *m_splitter = nullptr;
    std::unique_ptr<TdmKaibmik> m_dm;
};
