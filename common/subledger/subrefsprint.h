#pragma once

// The printed subledger by references: per head its references, and with
// details the open-item rows under each reference.

#include "common/subledger/subledgerprint.h"

class TfmOMResRepRef : public TfmOMResRep
{
    Q_OBJECT
public:
    explicit TfmOMResRepRef(QObject *owner = nullptr);

    // The references under each head, printed also when a head has none.
    report::Band *QRSubDetail2 = nullptr;
    QList<report::DBText *> RefTexts;
    // The totals per currency, after the last head's references.
    report::Band *qrbRefKokkuHead = nullptr;
    report::Band *qrbRefKokku = nullptr;
    report::Band *qrbRefKokkuFoot = nullptr;
    QList<report::DBText *> RefTotalTexts;

    void SetReportData(TdmOMResBaas *dataModule) override;

    void bnGroupHeaderBeforePrint(report::Band &band, bool &print);
    void QRSubDetail2BeforePrint(report::Band &band, bool &print);
};

namespace subledger
{

// The by-references window's report, asked and made as the subledger's.
std::unique_ptr<TfmBaasQReport> CreateSubledgerRefReport(TfmMDIBaas &window, TdmOMResBaas *dataModule);

} // namespace subledger
