#pragma once

// "Müügimaksud": the turnover of a period on the sales-tax turnover
// accounts, per sales-tax administrator: the whole turnover, the taxable and
// the non-taxable part and the tax. Printing gives the sales-tax
// declaration through a print form the users design.

#include "common/printdata/printerdata.h"
#include "common/shell/lihtarubaas.h"
#include "platform/db/memtable.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <memory>

class QPushButton;
class TDBLookupComboBox;
class TEditBtn;
class TSaveCompList;

// The report's statement over the turnover accounts' filter text; a bad
// filter raises the filter's error.
QString BuildMyygiMaksudSql(
    const QDate &start, const QDate &end, const QString &presentationCurrency, const QString &accounts);
// The tax of a turnover at a rate in percent, in four-decimal fixed point:
// the product rounded half to even, the hundredth truncated toward zero.
double MyygiMaksuSumma(double turnover, double ratePercent);
// The administrator lines' table, with their captions and formats.
std::unique_ptr<db::MemTable> MakeMyygiMaksudTable();
// Fills the lines from the query rows (MM_HALDUR_ID, MM_HALDUR_NIMI, MM_MAAR,
// KAIVE): every line's total is the whole turnover, its taxable turnover
// the rows of its administrator, the rest non-taxable; a row without a rate
// adds no tax.
void FillMyygiMaksudLines(db::DataSet &source, db::MemTable &lines);

class TfmMyygiMaksuAruPar : public QDialog
{
    Q_OBJECT
public:
    explicit TfmMyygiMaksuAruPar(QWidget *owner = nullptr);
    ~TfmMyygiMaksuAruPar() override;

    TEditBtn *edP_KUUP_ALG = nullptr;
    TEditBtn *edP_KUUP_LOPP = nullptr;
    TDBLookupComboBox *cbEsitusValuuta = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    QString AruKey; // the settings section
    QDate FAlgKuup, FLoppKuup; // valid after OK

    // The company's file or the shared one, as the preferences say.
    static QString GetSettingsFile();
    void LoadParams(const QStringList *list = nullptr);
    void SaveParams(QStringList *list = nullptr);
    QString GetEsitusValuuta() const;
    void SetEsitusValuuta(const QString &currency);
    // Takes both dates; a text that is no date or an end before the start
    // keeps the dialog open.
    void btOkClick();

    void accept() override; // Enter: as OK

private:
    std::unique_ptr<TSaveCompList> m_controls;
};

// The data the declaration's print forms read: "dsDOKUMENDI_PAIS" carries
// the one parameter row, "dsDOKUMENDI_READ" the administrator lines; the
// names are the forms' and stay.
class TfmMyygiMaksuDeklarPrnData : public TfmBaasPrinterData
{
    Q_OBJECT
public:
    static constexpr int DokKlass = 19;

    explicit TfmMyygiMaksuDeklarPrnData(QObject *owner = nullptr);
    ~TfmMyygiMaksuDeklarPrnData() override;

    db::MemTable ARU_PARAM; // PER_ALGUS, PER_LOPP, KOOSTAM_AEG
    db::MemTable DOKUMENDI_PAIS; // the lines' fields
    std::unique_ptr<db::Query> quTrykiVormKesk;

    bool OpenData(qint64 documentId = 0) override;
    void CloseData() override;
};

class TfmMyygiMaksudAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    explicit TfmMyygiMaksudAru(QWidget *owner = nullptr);
    ~TfmMyygiMaksudAru() override;

    QDate FAlgKuup, FLoppKuup;
    QString FEsitusValuuta;
    QString FKontod; // the turnover accounts' filter
    QDateTime FKoostamAeg; // when the lines were built

    std::unique_ptr<db::MemTable> tamAruanne;

    // Program-wide: the scope the declaration was last printed with,
    // 0 "Kõik", 1 "Valitud".
    static int TrykiValik;

    void BuildSql(QStringList &sql) override;
    void SetParams() override;
    void Refresh() override;
    void Print(int copies) override;
    void Preview() override;
    bool ExportPdf(const QString &fileName, bool forMail) override;

    void quAruanneAfterOpen();
    // The print data filled for the chosen scope; none after a cancel or
    // without a print form.
    std::unique_ptr<TfmMyygiMaksuDeklarPrnData> PrepareDeclarationData();
    // 1 prints, 2 previews, 3 writes the PDF file; true when done.
    bool PrintDeclaration(int kind, const QString &fileName);
};
