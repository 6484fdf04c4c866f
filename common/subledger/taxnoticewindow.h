#pragma once

#include "common/shell/lihtarubaas.h"
#include "common/subledger/taxnoticedata.h"

#include <functional>
#include <memory>

class QAction;
class QSplitter;
class QTableView;
class QWidget;

namespace db
{
class DataSetModel;
}

// What the payment-file dialog of a notice starts with, as it shows it.
struct TMaksuTeatisMakseFail {
    QString Payee;
    QString ValueDate; // short date format; empty when the notice has no due date
    QString Amount; // "#,##0.00"
    QString Currency;
    QString Reference;
    QString Explanation;
};

namespace taxnotice
{

// The payment-file dialog lives above this library: the program installs it
// once. It gets the payee's bank accounts only (ID, PKONTO_NIMI, IBAN_KONTO,
// BIC, PANGA_KOOD) and shows itself modally. Returns the previous one.
using PaymentFileDialog
    = std::function<void(QWidget *owner, const TMaksuTeatisMakseFail &payment, db::DataSet &payeeAccounts)>;
PaymentFileDialog SetPaymentFileDialog(PaymentFileDialog dialog);

// Print, preview or write a PDF file of the notice's stored print form.
enum class PrintOption { Print, Preview, Pdf };

} // namespace taxnotice

// The monthly tax payment notice "Maksuteatis": the notice lines, the tax
// kinds of the current line and, when lines share a collector and its
// payment data, the collector totals. The main window fills P and runs it.
class TfmMaksuTeatisedAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    explicit TfmMaksuTeatisedAru(TdmTolvarMainData &dm, QWidget *parent = nullptr);
    ~TfmMaksuTeatisedAru() override;

    TdmMaksuTeatis &Data() { return *m_data; }
    TMaksuTeatisParams &P() { return m_data->P; }

    QSplitter *Splitter2 = nullptr;
    QSplitter *splKokku = nullptr;
    QTableView *DBGrid2 = nullptr;
    QTableView *DBGrid3 = nullptr;
    QWidget *panKokku = nullptr;
    QAction *mnuLooMakseFail = nullptr; // "Maksefaili koostamine"

    // Builds and adds up; an undescribed notice is shown as "Aruande arvutus
    // kirjeldamata" and leaves the window without lines.
    void RunReport() override;
    void SetParams() override;
    void Refresh() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    QString GetDefaultFileName(const QString &extension) override;
    QString GetExportBaseName();
    void RestoreFormPos() override;

    // Through the stored print form of tax notices; a print or preview
    // registers the notice's service.
    void Print(int copies) override;
    void Preview() override;
    bool ExportPdf(const QString &fileName, bool forMail) override;
    bool FillServiceRegistration(TServiceRegistration &registration) override;
    // Fills the print data and runs the first print form; false when the
    // user cancelled the setup or no form exists.
    bool PrintNotice(taxnotice::PrintOption option, const QString &fileName = QString());

    // What the payment file of the current total (totals shown) or line
    // starts with.
    TMaksuTeatisMakseFail PaymentFileData();
    // Opens the installed payment-file dialog over the payee's accounts.
    void mnuLooMakseFailClick();

private:
    void showColumns();

    std::unique_ptr<TdmMaksuTeatis> m_data;
    db::DataSetModel *m_readModel = nullptr;
    db::DataSetModel *m_kokkuModel = nullptr;
};
