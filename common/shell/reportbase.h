#pragma once

#include "platform/report/report.h"

#include <QObject>
#include <QString>
#include <functional>

// What the report header asks of the running program: the shell sits below
// the main data module, which fills these in when a company opens. Unset
// entries print empty.
struct TReportEnvironment {
    // The open company's full name and registration number.
    std::function<QString()> CompanyName;
    std::function<QString()> CompanyRegCode;
};
TReportEnvironment &ReportEnvironment();

// The base of every fixed-layout printed report. It is never shown: it
// carries the report QuickRep1 with the standard page header (company,
// title, time of printing, page, presentation currency) and an empty detail
// band QRBand2 on which a derived report puts its texts. A report window
// creates it, binds datasets, sets the options its print setup gathered,
// prints, previews or exports QuickRep1 and frees it.
class TfmBaasQReport : public QObject
{
    Q_OBJECT
public:
    explicit TfmBaasQReport(QObject *owner = nullptr);
    ~TfmBaasQReport() override;

    report::Report *QuickRep1 = nullptr;
    report::Band *QRBand1 = nullptr;
    report::Label *QRLabel1 = nullptr;
    report::SysData *QRSysData1 = nullptr;
    report::SysData *QRSysData2 = nullptr;
    report::SysData *QRSysData3 = nullptr;
    report::Label *lbEsitusVal = nullptr;
    report::Band *QRBand2 = nullptr;

    bool ArchivePrint = false;
    bool StretchExplanations = false;
    QString PresentationCurrency;
    bool ShowZeroRows = false;

    virtual void SetArchivePrint(bool value);
    virtual bool IsZeroRow();
    virtual void SetStretchExplanations(bool value);

    // Every amount field of the current record is zero (none counts as all
    // zero); a null amount is not zero.
    bool AllAmountsZero(db::DataSet *dataSet) const;

    // The print handlers of the page header.
    void QRLabel1Print(report::TextItem &sender, QString &value);
    void QRSysData2Print(report::TextItem &sender, QString &value);
    void QRSysData3Print(report::TextItem &sender, QString &value);
    void lbEsitusValPrint(report::TextItem &sender, QString &value);
};
