#pragma once

#include "common/shell/printconfirm.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/formdef.h"
#include "platform/report/report.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TdmMainData;

namespace report
{
class ExportFilter;
}

// Prints a stored print form over the datasets of its owner. A form is
// loaded from its stored bytes, a blob field, a stream or a file and built
// into a report at once; a form that cannot be used raises report::FormError
// and leaves no report, so nothing prints.
class TReportPrinterDialog : public QObject
{
    Q_OBJECT
public:
    explicit TReportPrinterDialog(QObject *owner = nullptr);
    ~TReportPrinterDialog() override;

    // Resolves the dataset names of a form: the printer-data module that
    // is the dialog's database owner sets it.
    report::DataSetResolver DataSetResolver;

    // The settings of a loaded report: the report's own unless
    // UsePrinterSettings is on, then these.
    bool UsePrinterSettings = false;
    report::PrinterSettings PrinterSettings;
    bool PrintIfEmpty = true;

    // After a form has been loaded and built.
    std::function<void(TReportPrinterDialog &sender, report::Report &report)> OnReportLoaded;
    // Before each print, preview or export of the loaded report.
    std::function<void(report::Report &report)> BeforePrint;

    void LoadFromBytes(const QByteArray &stored);
    void LoadFromStream(QIODevice &stream);
    void LoadFromField(db::Field &blobField);
    void LoadFromFile(const QString &fileName);
    // The loaded form and the report made of it; nullptr before a load.
    const report::FormDefinition *Form() const { return m_form.get(); }
    report::Report *Report() const { return m_report.get(); }

    // Each prepares the loaded report anew; raise std::logic_error when
    // nothing is loaded.
    void Print();
    void Preview();
    // False when the filter could not complete its output.
    bool ExportToFilter(report::ExportFilter &filter);
    // Through the PDF export filter.
    bool ExportToPdf(const QString &fileName);

private:
    report::Report &loaded();
    void build(report::FormDefinition form);
    std::unique_ptr<report::FormDefinition> m_form;
    std::unique_ptr<report::Report> m_report;
};

// The report printer dialog of a print data as the print confirmation's
// "Printer" button sees it: the settings the next print of the form takes.
class TReportDialogPrinterSetup : public IReportPrinterSetup
{
public:
    explicit TReportDialogPrinterSetup(TReportPrinterDialog &dialog)
        : m_dialog(dialog)
    {
    }
    bool PrinterSetup(QWidget *owner) override;

private:
    TReportPrinterDialog &m_dialog;
};

// The printer data of one document kind: the datasets print forms of that
// kind name, opened for one document. The base supplies the own company, the
// signed-in user and the author of the document; a descendant adds the
// document's own datasets with AddDataSet. Never shown: the caller creates
// it, opens it for a document, hands a print form to ReportPrinterDialog1
// and calls CloseAll before freeing it. The print-form designer lists the
// datasets and their fields through DataSetNames and DataSetFields.
class TfmBaasPrinterData : public QObject
{
    Q_OBJECT
public:
    explicit TfmBaasPrinterData(QObject *owner = nullptr);
    ~TfmBaasPrinterData() override;

    db::Transaction trKesk; // the common database
    db::Transaction trFirma; // the company database: the document queries
    std::unique_ptr<db::Query> OMA_FIRMA;
    std::unique_ptr<db::Query> AKTIIVNE_KASUTAJA;
    std::unique_ptr<db::Query> DOKUMENDI_KOOSTAJA;
    std::unique_ptr<TReportPrinterDialog> ReportPrinterDialog1;

    // Opens the data of one document; false when the document is not found.
    virtual bool OpenData(qint64 documentId);
    // The dialog has built a report of a print form.
    virtual void ReportLoaded(TReportPrinterDialog &sender, report::Report *loaded);
    virtual void CloseData();
    virtual void CloseAll();

    // Makes this module the database owner of the dialog and starts the
    // transactions that are not running.
    void StartTransactions();
    void RollbackTransactions();

    // The datasets print forms may name, in the order they were added.
    QStringList DataSetNames() const;
    // nullptr for a name it does not have (case-insensitive).
    db::DataSet *FindDataSet(const QString &name) const;
    // The fields of a dataset as a form can name them, also when the
    // dataset is closed (a query is described by the server, without rows).
    std::vector<db::FieldDef> DataSetFields(const QString &name);

    // The print road: the form given as stored bytes is loaded and printed,
    // previewed or written to a PDF file. The data must be open.
    void PrintForm(const QByteArray &stored);
    void PreviewForm(const QByteArray &stored);
    bool ExportFormToPdf(const QByteArray &stored, const QString &fileName);

    // The content of a print form by its id in the common (own = false) or
    // the company database, of the given document class (< 0: any); empty
    // when there is none.
    QByteArray ReadPrintForm(int formId, bool own, int documentClass = -1);

protected:
    void AddDataSet(const QString &name, db::DataSet *dataSet);
    // A query of the module on the common or the company database.
    std::unique_ptr<db::Query> MakeQuery(bool company, const QString &name, const QString &sql);
    TdmMainData *Main() const { return m_main; }
    // A dataset that can carry a user's personal code as ISIKUKOOD:
    // withCode selects it, withoutCode gives the column empty. The query
    // runs without it until a form that prints its ISIKUKOOD is loaded, and
    // goes back when one that does not follows (an open query is read again).
    void AddPersonCodeQuery(db::Query *query, const QString &withCode, const QString &withoutCode);

private:
    void OMA_FIRMABeforeOpen(db::DataSet &ds);
    void AKTIIVNE_KASUTAJABeforeOpen(db::DataSet &ds);
    void givePersonCodes(const report::FormDefinition *form);
    TdmMainData *m_main;
    std::vector<std::pair<QString, db::DataSet *>> m_dataSets;
    struct PersonCodeQuery {
        db::Query *query;
        QString withCode, withoutCode;
    };
    std::vector<PersonCodeQuery> m_personCodeQueries;
};

// A print operation's data never outlives it: its transactions end with it.
struct TPrintDataCloser {
    TfmBaasPrinterData *data;
    ~TPrintDataCloser()
    {
        if (data) data->CloseAll();
    }
};

// The report function SUMMA_S0NADEGA(amount, currency, language): the amount
// in Estonian words, in English when the language is a non-zero integer.
// Every printer-data module registers it when it is made.
void RegisterSummaSonadegaFun();
