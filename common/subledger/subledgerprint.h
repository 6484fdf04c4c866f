#pragma once

// The printed subledger "Reskontra": a band per head (account, partner,
// currency and amounts), optionally the open-item rows under each, and the
// totals per currency; and its print setup. Both read the window's module.

#include "common/reportfilters/printsetups.h"
#include "common/shell/reportbase.h"

#include <QList>
#include <functional>
#include <memory>

class QCheckBox;
class TdmOMResBaas;
class TfmMDIBaas;

class TfmOMResRep : public TfmBaasQReport
{
    Q_OBJECT
public:
    explicit TfmOMResRep(QObject *owner = nullptr);
    ~TfmOMResRep() override;

    report::Label *lbKuupaev = nullptr;
    report::Label *lbKonto = nullptr;
    report::Label *lbAllkonto = nullptr;
    report::Label *lbArve = nullptr;
    report::Label *lbValuuta = nullptr;
    report::Label *lbRefEraldi = nullptr;
    report::Label *lbValEraldi = nullptr;
    // The heads print on the report's own records band: with "Valitud" the
    // report has no records and the band prints once, with the current head.
    report::Band *qrbAruPais = nullptr;
    report::Band *bnGroupHeader = nullptr;
    report::Band *QRSubDetail1 = nullptr;
    report::Band *qrbAruKokkuHead = nullptr;
    report::Band *qrbAruanneKokku = nullptr;
    report::Band *qrbARuKokkuFoot = nullptr;
    report::DBText *QRDBText3 = nullptr; // the partner's name
    QList<report::DBText *> HeadTexts;
    QList<report::DBText *> RowTexts;
    QList<report::DBText *> TotalTexts;

    bool Details = true;
    bool CompanyInfo = true;
    bool AskMissing = false;

    virtual void SetReportData(TdmOMResBaas *dataModule);
    void ShowDetails(bool on);
    // All heads and the totals, or the current head alone.
    void PrintAll(bool all);
    // The partner's company data from the company link library; empty when
    // it has none or fails.
    QString GetCompanyInfo();
    TdmOMResBaas *DataModule() const { return m_dm; }

private:
    TdmOMResBaas *m_dm = nullptr;
    bool m_startedLookup = false;
};

class TfmOMResPrint : public TfmPaevarPrint
{
    Q_OBJECT
public:
    explicit TfmOMResPrint(QWidget *owner = nullptr);

    QCheckBox *cbDetailid = nullptr; // "Detailid"
    QCheckBox *cbDetailneFirmaInfo = nullptr; // "Detailne firmainfo", hidden unless offered

    void cbDetailneFirmaInfoClick();

protected:
    void showEvent(QShowEvent *event) override;
};

namespace subledger
{

// The window's report: the print setup asked, the report made and bound to
// the module; none when the setup is cancelled or the making fails.
std::unique_ptr<TfmBaasQReport> CreateSubledgerReport(TfmMDIBaas &window, TdmOMResBaas *dataModule);
// The same for a report of the subledger's kind that make gives.
std::unique_ptr<TfmBaasQReport> CreateSubledgerReport(
    TfmMDIBaas &window, TdmOMResBaas *dataModule, const std::function<std::unique_ptr<TfmOMResRep>()> &make);

} // namespace subledger
